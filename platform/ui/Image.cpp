/*
 * Holds a bitmap in a picture object and draws it on a control at its own size, centred or
 * stretched. A change in the bitmap climbs through two OnChange hooks, from bitmap to picture and
 * from picture to image, and ends in PictureChanged, which fits the bounds when AutoSize is on and
 * asks for a repaint. Picture data from a resource goes into the same bitmap through
 * DefineProperties.
 */
#include "platform/ui/Image.h"

#include "platform/core/Exception.h"
#include "platform/ui/ControlProps.h"

namespace plat {

const TClassInfo& TPicture::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TPicture, TPersistent>("TPicture").Build();
    return info;
}

TPicture::TPicture()
    : m_bitmap(std::make_unique<TBitmap>())
{
    // OnChange is looked up when the bitmap changes, not here, so an owner can set its handler
    // after construction.
    m_bitmap->OnChange = [this] {
        if (OnChange)
            OnChange();
    };
}

void TPicture::Assign(const TPersistent& source)
{
    if (const auto* picture = dynamic_cast<const TPicture*>(&source))
        m_bitmap->Assign(picture->Bitmap());
    else if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source))
        m_bitmap->Assign(*bitmap);
    else
        TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer)
{
    // The first byte is the length of the class name: 7, then "TBitmap", puts the image at byte 8.
    // The size check comes before the name is cut out, so a length past the end throws instead of
    // reading outside the data.
    filer.DefineBinaryProperty("Data", [this](const std::vector<std::uint8_t>& data) {
        // A short string naming the picture class comes first.
        if (data.empty() || data[0] + 1u > data.size())
            throw EConvertError("Picture data has no class name");
        std::string className(data.begin() + 1, data.begin() + 1 + data[0]);
        if (className != "TBitmap")
            throw EConvertError("Picture class " + className + " is not supported");
        std::vector<std::uint8_t> image(data.begin() + 1 + data[0], data.end());
        if (!m_bitmap->LoadFromBytes(image))
            throw EConvertError("Bitmap image is not valid");
    });
}

const TClassInfo& TImage::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TImage, TGraphicControl> b("TImage");
        b.Ordinal("Align", &TControl::Align, &TControl::SetAlign, AlignTypeInfo(), TAlign::alNone)
            .Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false)
            .Boolean("Center", &TImage::Center, &TImage::SetCenter, false)
            .Object("Picture", &TImage::PictureObject, &TImage::SetPicture)
            .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false)
            .Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent, false)
            .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TImage::TImage(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetPicture(TPicture* picture)
{
    if (picture)
        m_picture.Assign(*picture);
}

void TImage::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    m_picture.Bitmap().SetTransparent(transparent);
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    PictureChanged();
}

void TImage::PictureChanged()
{
    const TBitmap& bitmap = m_picture.Bitmap();
    // An empty bitmap keeps the present bounds, since its size would shrink the control to
    // nothing.
    if (m_autoSize && !bitmap.Empty())
        SetBounds(Left(), Top(), bitmap.Width(), bitmap.Height());
    Invalidate();
}

void TImage::Paint()
{
    const TBitmap& bitmap = m_picture.Bitmap();
    if (bitmap.Empty())
        return;
    TCanvas& canvas = Canvas();
    if (m_stretch) {
        canvas.StretchDraw(ClientRect(), bitmap);
        return;
    }
    // A bitmap 55 wide in a control 105 wide starts at 25; one 205 wide starts at -50, so both
    // sides are cut alike.
    int x = m_center ? (Width() - bitmap.Width()) / 2 : 0;
    int y = m_center ? (Height() - bitmap.Height()) / 2 : 0;
    canvas.Draw(x, y, bitmap);
}

} // namespace plat

/*
 * Gives the forms their common look and language. Creation adapts the components: it clears input
 * method names, sets fonts for code page 437 and adds a disabled image to button glyphs. Showing
 * the form applies the language packages of its classes, from base to derived. Texts can also be
 * converted once by the form's converter, which is reached by name among the owned components, as
 * the language controller is.
 */
#include "forms/QVForm.h"

#include "data/OwnedComponent.h"
#include "environment/LibRTTI.h"
#include "forms/GlyphButtons.h"
#include "language/CodeConverter.h"
#include "language/LangCommon.h"
#include "language/LanguageController.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace qvx {

using namespace plat;

#ifndef QVX_LINE7
namespace {

// Dark pixels always count; a light one only where it borders the
// transparent colour, so that the outline of a light shape survives.
std::vector<bool> SignificantPixels(const TBitmap& source, TColor transparent)
{
    const ISurface& image = source.Image();
    int width = source.Width();
    int height = source.Height();
    std::vector<bool> significant(std::size_t(width) * std::size_t(height));
    auto isTransparent = [&](int x, int y) { return image.Pixel(x, y) == transparent; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            TColor p = image.Pixel(x, y);
            if (p == transparent)
                continue;
            // The limit is about half of the largest sum, 765: grey 127 gives 381 and is dark,
            // grey 128 gives 384 and is light.
            bool dark = GetRValue(p) + GetGValue(p) + GetBValue(p) < 384;
            // Clamping makes a pixel on the border its own neighbour, and it is not transparent,
            // so the rim of the picture alone does not count as an edge.
            bool edge = isTransparent(x, std::max(y - 1, 0)) || isTransparent(x, std::min(y + 1, height - 1))
                || isTransparent(std::max(x - 1, 0), y) || isTransparent(std::min(x + 1, width - 1), y);
            significant[std::size_t(y) * std::size_t(width) + std::size_t(x)] = dark || edge;
        }
    return significant;
}

} // namespace

// Builds an embossed grey version of the same size. The source itself is switched to 24 bits per
// pixel, and an empty source gives a blank bitmap.
std::unique_ptr<TBitmap> MakeDisabledGlyph(TBitmap& source)
{
    source.SetPixelFormat(TPixelFormat::pf24bit);
    int width = source.Width();
    int height = source.Height();
    auto work = std::make_unique<TBitmap>(width, height);
    if (source.Empty())
        return work;
    std::vector<bool> significant = SignificantPixels(source, ColorToRGB(source.TransparentColor()));

    // The mask is built from the pixels found, not from black pixels of a
    // picture: a glyph whose transparent colour is black would otherwise
    // emboss as one solid block.
    TBitmap mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.Canvas().SetPixel(x, y, significant[std::size_t(y) * std::size_t(width) + std::size_t(x)] ? clBlack : clWhite);
    mask.SetPixelFormat(TPixelFormat::pf1bit);

    TCanvas& canvas = work->Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Bounds(0, 0, width, height));
    // The highlight is drawn one pixel down and right, then the shadow at the true position. The
    // order matters: the shadow must cover the highlight where they overlap, leaving only a light
    // rim.
    canvas.FillMasked(1, 1, mask, clBtnHighlight);
    canvas.FillMasked(0, 0, mask, clBtnShadow);
    work->Changed();
    return work;
}

// Doubles the width and puts the disabled image to the right of the normal one: a 16 by 16 glyph
// becomes 32 by 16, with the disabled half starting at x = 16.
void AddDisabledGlyph(TBitmap& glyph)
{
    std::unique_ptr<TBitmap> disabled = MakeDisabledGlyph(glyph);
    // A copy is needed because the fill below wipes the original pixels. The disabled image is
    // likewise made before the glyph changes.
    TBitmap normal;
    normal.Assign(glyph);
    int width = glyph.Width();
    int height = glyph.Height();
    TColor transparent = glyph.TransparentColor();
    glyph.SetWidth(width * 2);
    glyph.Canvas().Brush().SetColor(transparent);
    glyph.Canvas().FillRect(Bounds(0, 0, width * 2, height));
    glyph.Canvas().CopyRect(Bounds(0, 0, width, height), normal.Canvas(), Bounds(0, 0, width, height));
    glyph.Canvas().CopyRect(Bounds(width, 0, width, height), disabled->Canvas(), Bounds(0, 0, width, height));
    glyph.Changed();
}
#endif

namespace {

constexpr const char* kEnglishFontName = "Tahoma";

// The error_code overload reports an unreadable path as false instead of throwing.
bool PackageFileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// Target's class and its ancestors below lastSkipped (all of them when
// lastSkipped is not among them), the most basic first.
std::vector<std::string> PackageNames(const TComponent& target, const TClassInfo& lastSkipped)
{
    const std::vector<const TClassInfo*> chain = target.ClassType().Chain();
    auto first = chain.begin();
    // For a TfrmHistory with TForm as lastSkipped, the names are TQVForm and then TfrmHistory.
    for (auto it = chain.begin(); it != chain.end(); ++it)
        if (*it == &lastSkipped)
            first = it + 1;
    std::vector<std::string> names;
    for (auto it = first; it != chain.end(); ++it)
        names.push_back((*it)->ClassName());
    return names;
}

#ifndef QVX_LINE7
void GiveDisabledGlyph(TComponent& button)
{
    auto* glyph = dynamic_cast<TBitmap*>(GetClassProperty(&button, "Glyph"));
    // Only a glyph with a single image is extended. Afterwards NumGlyphs is 2, so a button reached
    // twice, through its panel and as a component itself, is not doubled again.
    if (!glyph || glyph->Empty() || GetOrdPropByName(&button, "NumGlyphs") != 1)
        return;
    AddDisabledGlyph(*glyph);
    SetOrdPropByName(&button, "NumGlyphs", 2);
}
#endif

} // namespace

const TClassInfo& TQVForm::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TQVForm, TForm>("TQVForm")
                                        .Method<&TQVForm::FormCreate>("FormCreate")
                                        .Method<&TQVForm::FormShow>("FormShow")
                                        .Build();
    return info;
}

TQVForm::TQVForm(TComponent* owner)
    : TForm(owner)
{
}

TCodeConverter& TQVForm::QvConverter() const
{
    return OwnedComponent<TCodeConverter>(*this, "QvConverter");
}

TQvLangController& TQVForm::LangController() const
{
    return OwnedComponent<TQvLangController>(*this, "LangController");
}

void TQVForm::FormCreate(TObject*)
{
    Converted = false;
    ApplyLangOnShow = true;
    // Read once before the loop; the font changes below apply to this code page alone.
    const bool english = GetUICodePage() == "437";
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent& component = *Components(i);
        if (HasPropByName(&component, "ImeName"))
            SetStrPropByName(&component, "ImeName", "");
        if (english && HasPropByName(&component, "Font")) {
            TrySetPropertyByPath(component, "Font.Charset", Variant(GB2312_CHARSET));
            TrySetPropertyByPath(component, "Font.Name", Variant(kEnglishFontName));
        }
#ifndef QVX_LINE7
        for (TComponent* button : GlyphButtonsOf(component))
            GiveDisabledGlyph(*button);
#endif
    }
}

void TQVForm::FormShow(TObject*)
{
    // The flag is not cleared here, so the packages are applied again at each later show while it
    // stays set.
    if (ApplyLangOnShow)
        ApplyFormLanguagePackages();
}

void TQVForm::ApplyLanguagePackages(TComponent& target)
{
    ApplyClassPackages(target, TForm::StaticClass());
}

// Leaves out the package of TQVForm itself for its descendants: a TfrmHistory gets only the
// TfrmHistory package. Other targets are treated as in ApplyLanguagePackages.
void TQVForm::ApplyDerivedLanguagePackages(TComponent& target)
{
    ApplyClassPackages(target, target.Is<TQVForm>() ? TQVForm::StaticClass() : TForm::StaticClass());
}

// Packages are read from the most basic class to the target's own, so a text in a derived package
// replaces the same one from a base. A class without a package file is skipped.
void TQVForm::ApplyClassPackages(TComponent& target, const TClassInfo& lastSkipped)
{
    TQvLangController& controller = LangController();
    for (const std::string& name : PackageNames(target, lastSkipped)) {
        // The name must be set first, since the file name checked next is that of the current
        // package.
        controller.SetLangPackageName(name);
        if (!PackageFileExists(controller.FileName()))
            continue;
        controller.SetActive(true);
        controller.GetReader().ReadComponent(target);
    }
}

void TQVForm::ConvertTexts()
{
    // A second pass would convert texts that are already converted. The flag is set after the
    // work, so a conversion that throws can be tried again.
    if (Converted)
        return;
    QvConverter().ConvertForm(*this, true);
    Converted = true;
}

void TQVForm::ApplyFormLanguagePackages()
{
    ApplyLanguagePackages(*this);
}

const std::string& TQVForm::GetOSCodePage() const
{
    return QvConverter().OSCodePage();
}

const std::string& TQVForm::GetUICodePage() const
{
    return QvConverter().UICodePage();
}

TConvertType TQVForm::GetUIConvertType() const
{
    return QvConverter().UIConvertType();
}

TModalResult TQVForm::ShowMessageDialog(const std::string& text, TMsgDlgType dialogType,
                                        TMsgDlgButtons buttons) const
{
    return QvConverter().ShowMessageDialog(text, dialogType, buttons);
}

void TQVForm::GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                             bool convertDefault, const std::string& defaultText) const
{
    // Only the default text is converted here; the converter is not applied to what
    // GetPackageMessage returns.
    const std::string shown = convertDefault ? QvConverter().ConvertValue(Variant(defaultText)).AsString() : defaultText;
    text = GetPackageMessage(LangController().DesignType(), packageName, messageId, shown);
}

} // namespace qvx

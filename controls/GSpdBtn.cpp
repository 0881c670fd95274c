/*
 * Gives a speed button its picture by number from the shared glyph library. SetGlyphIndex stores
 * the number, shows it as caption and calls LoadGlyph, which empties the caption once the picture
 * is in.
 */
#include "controls/GSpdBtn.h"

#include "controls/GlyphLibrary.h"
#include "environment/GBText.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Dialogs.h"

#include <exception>

namespace qvx {

using namespace plat;

const TClassInfo& TGSpeedButton::StaticClass()
{
    using C = TGSpeedButton;
    static const TClassInfo& info = TClassBuilder<C, TSpeedButton>("TGSpeedButton")
        .Object("Glyph", &TSpeedButton::GlyphObject, &TSpeedButton::SetGlyph).Stored(false)
        .Integer("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex, 0)
        .Integer("HintIndex", &C::HintIndex, &C::SetHintIndex, 0)
        .Build();
    return info;
}

TGSpeedButton::TGSpeedButton(TComponent* owner)
    : TSpeedButton(owner)
{
}

void TGSpeedButton::SetGlyphIndex(int n)
{
    // Setting the same number again does not retry a load that failed.
    if (n == m_glyphIndex)
        return;
    m_glyphIndex = n;
    // Set before loading, so the number stays visible if the library is absent or the load fails.
    SetCaption(std::to_string(n));
    try {
        LoadGlyph(n);
    } catch (const std::exception&) {
        MessageDlg(GBText(u8"读取 BMP 发生错误"), TMsgDlgType::mtError, mbOK, 0);
    }
}

void TGSpeedButton::LoadGlyph(int n)
{
    // Without the library (its load was refused and reported once) the
    // button shows its number.
    TGlyphLibrary* bound = BoundGlyphLibrary();
    if (!bound)
        return;
    TGlyphLibrary& library = *bound;
    if (n == 0 || n > library.GetMaxBmpID()) {
        SetGlyph(nullptr);
        return;
    }
    if (library.LoadBmp(Glyph(), n)) {
        SetCaption("");
        // Counts the squares in the strip: 64 x 16 gives four images.
        SetNumGlyphs(Glyph().Width() / Glyph().Height());
    }
}

} // namespace qvx

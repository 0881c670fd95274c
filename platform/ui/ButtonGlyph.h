#pragma once

#include "platform/ui/Bitmap.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {

// Images of a glyph strip, in strip order.
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
const TTypeInfo& ButtonLayoutTypeInfo(); // "TButtonLayout"

// The picture and caption of a bitmap or speed button: the strip's image
// for the state (the first one when the strip has no image for it), its
// transparent colour replaced by the button face, the caption beside it.
struct TButtonGlyph {
    const TBitmap* Glyph = nullptr;
    int NumGlyphs = 1;
    TButtonLayout Layout = TButtonLayout::blGlyphLeft;
    int Margin = -1; // -1: picture and caption centred together
    int Spacing = 4;

    void Draw(TCanvas& canvas, const TRect& client, const std::string& caption, TButtonState state, TColor face,
              bool enabled) const;
    // The width of one image of the strip.
    int ImageWidth() const;
};

// A button's own picture strip and how many images it holds (1 to 4).
class TGlyphStrip {
public:
    explicit TGlyphStrip(std::function<void()> changed);
    ~TGlyphStrip();

    TBitmap& Bitmap() { return *m_bitmap; }
    TBitmap* BitmapObject() const { return m_bitmap.get(); }
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    // Copies the picture (none clears it). A strip of square images holds
    // as many images as it is heights wide.
    void SetGlyph(const TBitmap* glyph);

private:
    std::unique_ptr<TBitmap> m_bitmap;
    int m_numGlyphs = 1;
    std::function<void()> m_changed;
};

} // namespace plat

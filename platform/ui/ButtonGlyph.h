#pragma once

#include "platform/ui/Bitmap.h"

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

} // namespace plat

#pragma once

#include "platform/ui/SpeedButton.h"

namespace qvx {

// A speed button whose picture comes from the glyph library by number
// instead of being stored with the form.
class TGSpeedButton : public plat::TSpeedButton {
    PLAT_CLASS(TGSpeedButton)

    explicit TGSpeedButton(plat::TComponent* owner);

    int GlyphIndex() const { return m_glyphIndex; }
    // Loads picture n (0 or a number past the library's last clears it). The
    // caption shows n until a picture is loaded; a failure of the library is
    // shown in an error dialog and n is kept.
    void SetGlyphIndex(int n);
    int HintIndex() const { return m_hintIndex; }
    void SetHintIndex(int index) { m_hintIndex = index; }

private:
    void LoadGlyph(int n);

    int m_glyphIndex = 0;
    int m_hintIndex = 0;
};

} // namespace qvx

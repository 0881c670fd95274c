/*
 * Declares a button that keeps two separate states, one for the mouse and one for its group.
 * Setters that affect only the look store the value and ask for a repaint, while the grouping
 * setters just store, because their values are read at the next SetDown or mouse release.
 */
#pragma once

#include "platform/ui/ButtonGlyph.h"
#include "platform/ui/CustomControl.h"

#include <memory>

namespace plat {

// A tool button without window: a picture strip (normal, disabled, down,
// exclusive), a flat look, and grouping (buttons of one GroupIndex on the
// same parent stay down one at a time).
class TSpeedButton : public TGraphicControl {
    PLAT_CLASS(TSpeedButton)

    explicit TSpeedButton(TComponent* owner);

    TBitmap& Glyph() { return m_glyph.Bitmap(); }
    TBitmap* GlyphObject() const { return m_glyph.BitmapObject(); }
    // No repaint is requested here, since the constructor gives the strip a callback that
    // invalidates the button.
    void SetGlyph(TBitmap* glyph) { m_glyph.SetGlyph(glyph); }
    int NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(int count) { m_glyph.SetNumGlyphs(count); }
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat) { m_flat = flat; Invalidate(); }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    bool Down() const { return m_down; }
    // A request, not a plain assignment: the group rules may turn it down, so read Down
    // afterwards.
    void SetDown(bool down);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow) { m_allowAllUp = allow; }
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout) { m_layout = layout; Invalidate(); }
    int Margin() const { return m_margin; }
    void SetMargin(int margin) { m_margin = margin; Invalidate(); }
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing) { m_spacing = spacing; Invalidate(); }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; Invalidate(); }
    bool Pressed() const { return m_pressed; }

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TGlyphStrip m_glyph;
    bool m_flat = false;
    // Zero means no group, and such a button does not stay down.
    int m_groupIndex = 0;
    // Outlasts the click; at run time it changes through SetDown or through CM_BUTTONPRESSED from
    // a sibling.
    bool m_down = false;
    bool m_allowAllUp = false;
    TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    bool m_transparent = true;
    // True from a left press until the left release, whether or not the button has a group.
    bool m_pressed = false;
};

} // namespace plat

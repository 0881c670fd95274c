#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CustomControl.h"

#include <memory>

namespace qvx {

// "TLeftRight": taLeftJustify, taRightJustify.
const plat::TTypeInfo& LeftRightTypeInfo();

// A check box that draws itself: one picture strip per state (the built-in
// CHECKED, GRAYED and UNCHECKED images unless replaced) with the caption
// beside it, and an optional grayed state. A strip holds one image, or two of
// equal width: enabled, then disabled.
class TBitCheckBox : public plat::TCustomControl {
    PLAT_CLASS(TBitCheckBox)

    explicit TBitCheckBox(plat::TComponent* owner);
    ~TBitCheckBox() override;

    // Right: picture at the left, caption to its right; left: the reverse.
    plat::TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(plat::TAlignment alignment);
    plat::TCheckBoxState State() const { return m_state; }
    // Repaints; fires no event.
    void SetState(plat::TCheckBoxState state);
    bool Checked() const { return m_state == plat::TCheckBoxState::cbChecked; }
    void SetChecked(bool checked);
    bool AllowGrayed() const { return m_allowGrayed; }
    void SetAllowGrayed(bool allow);

    // None loads the built-in picture of that state; a strip whose width is a
    // multiple of its height sets the image count to the number of squares.
    plat::TBitmap* CheckedGlyph() const { return m_checkedGlyph.get(); }
    void SetCheckedGlyph(plat::TBitmap* glyph);
    plat::TBitmap* GrayedGlyph() const { return m_grayedGlyph.get(); }
    void SetGrayedGlyph(plat::TBitmap* glyph);
    plat::TBitmap* UncheckedGlyph() const { return m_uncheckedGlyph.get(); }
    void SetUncheckedGlyph(plat::TBitmap* glyph);
    // Kept within 1..2.
    int CheckedNumGlyphs() const { return m_checkedNumGlyphs; }
    void SetCheckedNumGlyphs(int count);
    int GrayedNumGlyphs() const { return m_grayedNumGlyphs; }
    void SetGrayedNumGlyphs(int count);
    int UncheckedNumGlyphs() const { return m_uncheckedNumGlyphs; }
    void SetUncheckedNumGlyphs(int count);

    // Unchecked -> grayed (when allowed) or checked; checked -> unchecked;
    // grayed -> checked.
    virtual void Toggle();
    // Toggles, fires OnClick, then takes the focus when it can.
    void Click() override;
    void WndProc(plat::TMessage& message) override;

    // Where Paint puts the caption and the picture, for the current state.
    plat::TRect CaptionRect() const;
    plat::TRect PictureRect() const;

protected:
    void Paint() override;
    void KeyPress(char& key) override;

private:
    struct Strip {
        plat::TBitmap* Glyph;
        int Count;
    };
    Strip CurrentStrip() const;
    plat::TRect CaptionRectOn(const plat::TCanvas& canvas) const;
    void AssignGlyph(plat::TBitmap& target, plat::TBitmap* source, const char* builtIn, int& count);
    void DrawCaption(plat::TCanvas& canvas, plat::TRect rect);

    std::unique_ptr<plat::TBitmap> m_checkedGlyph;
    std::unique_ptr<plat::TBitmap> m_uncheckedGlyph;
    std::unique_ptr<plat::TBitmap> m_grayedGlyph;
    plat::TAlignment m_alignment = plat::taRightJustify;
    plat::TCheckBoxState m_state = plat::TCheckBoxState::cbUnchecked;
    bool m_allowGrayed = false;
    int m_checkedNumGlyphs = 1;
    int m_grayedNumGlyphs = 1;
    int m_uncheckedNumGlyphs = 1;
};

} // namespace qvx

#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/Edit.h"

namespace plat {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A container with bevels and a centred caption.
class TPanel : public TCustomControl {
    PLAT_CLASS(TPanel)

    explicit TPanel(TComponent* owner);

    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel) { m_bevelInner = bevel; Invalidate(); }
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel) { m_bevelOuter = bevel; Invalidate(); }
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width) { m_bevelWidth = std::max(width, 1); Invalidate(); }
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width) { m_borderWidth = std::max(width, 0); Realign(); Invalidate(); }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style) { m_borderStyle = style; Invalidate(); }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment) { m_alignment = alignment; Invalidate(); }

protected:
    void Paint() override;

private:
    TBevelCut m_bevelInner = TBevelCut::bvNone;
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    TBorderStyle m_borderStyle = TBorderStyle::bsNone;
    TAlignment m_alignment = taCenter;
};

// A labelled frame around a group of controls; its accelerator focuses the
// first of them.
class TGroupBox : public TCustomControl {
    PLAT_CLASS(TGroupBox)

    explicit TGroupBox(TComponent* owner);
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    // The frame and caption of a group, for the group box and radio group.
    void PaintGroupFrame(TCanvas& canvas);
};

} // namespace plat

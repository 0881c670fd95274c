#pragma once

#include "platform/ui/WinControl.h"

namespace plat {

// A windowed control that draws itself: Paint draws on Canvas, which is
// the control's window while it paints.
class TCustomControl : public TWinControl {
    PLAT_CLASS(TCustomControl)

    explicit TCustomControl(TComponent* owner);
    TCanvas& Canvas() { return ControlCanvas(); }

protected:
    virtual void Paint();
    void PaintWindow(TCanvas& canvas) override;
};

// A control without a window: it draws on its parent's window.
class TGraphicControl : public TControl {
    PLAT_CLASS(TGraphicControl)

    explicit TGraphicControl(TComponent* owner);
    TCanvas& Canvas() { return m_canvas; }

protected:
    virtual void Paint();
    void PaintOn(ISurface& surface) override;

private:
    TCanvas m_canvas;
};

} // namespace plat

/*
 * Two bases for controls that draw themselves: each prepares a canvas and then calls the empty
 * Paint hook, one for its own window and the other on a surface lent by its parent.
 */
#include "platform/ui/CustomControl.h"

#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TCustomControl::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCustomControl, TWinControl>("TCustomControl").Build();
    return info;
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner)
{
}

void TCustomControl::Paint()
{
}

void TCustomControl::PaintWindow(TCanvas& canvas)
{
    canvas.FillRect(ClientRect());
    Paint();
}

const TClassInfo& TGraphicControl::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TGraphicControl, TControl>("TGraphicControl").Build();
    return info;
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner)
{
}

void TGraphicControl::Paint()
{
}

void TGraphicControl::PaintOn(ISurface& surface)
{
    // The surface is held only while Paint runs. Font and colours are set anew each time, so
    // changes from an earlier Paint do not linger.
    m_canvas.SetSurface(&surface);
    m_canvas.Font().Assign(Font());
    m_canvas.Brush().SetColor(Color());
    m_canvas.Pen().SetColor(clBlack);
    Paint();
    m_canvas.SetSurface(nullptr);
}

} // namespace plat

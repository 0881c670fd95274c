/*
 * Makes the tabs of a page control owner-drawn and paints them. CreateParams sets the window style
 * that makes Windows ask for the drawing, and DrawTab passes each request to OnDrawTab or to
 * DrawTabDefault, which is public so that a handler can call it too.
 */
#include "controls/ExtPage.h"

#include "platform/rtti/ClassBuilder.h"

namespace qvx {

using namespace plat;

const TClassInfo& TExtPageControl::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TExtPageControl, TPageControl>("TExtPageControl").Build();
    return info;
}

TExtPageControl::TExtPageControl(TComponent* owner)
    : TPageControl(owner)
{
}

void TExtPageControl::CreateParams(TCreateParams& params)
{
    // The base class fills in Style first; the flag is then added to its result.
    TPageControl::CreateParams(params);
    params.Style |= TCS_OWNERDRAWFIXED;
}

void TExtPageControl::DrawTab(int tabIndex, const TRect& rect, bool active)
{
    if (OnDrawTab)
        OnDrawTab(this, tabIndex, rect, active);
    else
        DrawTabDefault(tabIndex, rect, active);
}

void TExtPageControl::DrawTabDefault(int tabIndex, const TRect& rect, bool active)
{
    TCanvas& canvas = Canvas();
    TRect area = rect;
    if (active) {
        // The active tab is filled two pixels short of each edge: 60 x 20 becomes 56 x 16.
        area = area.Inflate(-2, -2);
        canvas.Font().SetColor(clCaptionText);
        canvas.Font().SetStyle(canvas.Font().Style() | fsBold);
        canvas.Brush().SetColor(clActiveCaption);
    } else {
        canvas.Font().SetColor(clInactiveCaptionText);
        canvas.Font().SetStyle(canvas.Font().Style() & ~TFontStyles(fsBold));
        canvas.Brush().SetColor(clInactiveCaption);
    }
    canvas.FillRect(area);
    // Moved after the fill, so only the caption is affected: two pixels off the top lower the
    // centred text by one.
    if (!active)
        area.Top += 2;
    TTabSheet* page = PageOfTab(tabIndex);
    if (!page)
        return;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The tab is as wide as its caption in the plain font; a bold caption
    // that does not fit would lose its first and last letters.
    if (active && canvas.TextWidth(page->Caption()) > area.Width())
        canvas.Font().SetStyle(canvas.Font().Style() & ~TFontStyles(fsBold));
    canvas.DrawText(page->Caption(), area, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace qvx

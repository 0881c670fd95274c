/*
 * Keeps a bar's list of panels and paints either those panels or one plain text. A panel setter
 * stores its value and calls Changed; when the collection's Update runs, it invalidates the whole
 * bar, and the drawing itself is left to PaintWindow. PaintWindow reads the current state afresh
 * and takes each panel's place from PanelRect, which adds up the widths before it. The StaticClass
 * functions build their property tables once, on the first call, from the same getters and setters
 * that code uses.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/ControlProps.h"

namespace plat {

namespace {

const TTypeInfo& PanelStyleTypeInfo()
{
    // The names stand in the order of the enumerators, so a name's position equals its value:
    // psOwnerDraw is 1 in both.
    static const TTypeInfo type = TTypeInfo::Enumeration("TStatusPanelStyle", {"psText", "psOwnerDraw"});
    return type;
}

const TTypeInfo& PanelBevelTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
    return type;
}

} // namespace

const TClassInfo& TStatusPanel::StaticClass()
{
    // The default given for Alignment, Bevel and Style repeats the field initialiser in the
    // header; change both together.
    static const TClassInfo& info = TClassBuilder<TStatusPanel, TCollectionItem>("TStatusPanel")
        .Ordinal("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, AlignmentTypeInfo(), taLeftJustify)
        .Ordinal("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, PanelBevelTypeInfo(), TStatusPanelBevel::pbLowered)
        .Ordinal("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle, PanelStyleTypeInfo(), TStatusPanelStyle::psText)
        .String("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
        .Integer("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth)
        .Build();
    return info;
}

TStatusPanel::TStatusPanel(TCollection* collection)
    : TCollectionItem(collection)
{
}

void TStatusPanel::SetText(const std::string& text)
{
    m_text = text;
    Changed(false);
}

void TStatusPanel::SetWidth(int width)
{
    // A negative width becomes 0, because PanelRect sums the widths and a negative one would pull
    // later panels back over earlier ones.
    m_width = std::max(width, 0);
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel)
{
    m_bevel = bevel;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle style)
{
    m_style = style;
    Changed(false);
}

// Copies the fields directly instead of through the setters, so Changed runs once rather than five
// times. A source of another type is left to the base class.
void TStatusPanel::Assign(const TPersistent& source)
{
    if (const auto* panel = dynamic_cast<const TStatusPanel*>(&source)) {
        m_text = panel->m_text;
        m_width = panel->m_width;
        m_alignment = panel->m_alignment;
        m_bevel = panel->m_bevel;
        m_style = panel->m_style;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(source);
}

const TClassInfo& TStatusPanels::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TStatusPanels, TCollection>("TStatusPanels").Build();
    return info;
}

TStatusPanels::TStatusPanels(TStatusBar* bar)
    : TCollection(bar, TStatusPanel::StaticClass())
    , m_bar(bar)
{
}

void TStatusPanels::Update(TCollectionItem*)
{
    // The item is ignored: a new width moves the panels after it, so the whole bar is repainted.
    m_bar->Invalidate();
}

const TClassInfo& TStatusBar::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TStatusBar, TWinControl> b("TStatusBar");
        props::Appearance(b);
        b.Object("Panels", &TStatusBar::PanelsObject, &TStatusBar::SetPanels)
            .Boolean("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false)
            .String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)
            .Boolean("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true)
            .Event("OnDrawPanel", &TStatusBar::OnDrawPanel, "TDrawPanelEvent")
            .Event("OnResize", &TWinControl::OnResize, "TNotifyEvent");
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner)
    , m_panels(std::make_unique<TStatusPanels>(this))
{
    SetBounds(0, 0, 200, 19);
    SetAlign(TAlign::alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetPanels(TStatusPanels* panels)
{
    // The contents are copied into the bar's own collection, which is never replaced; null leaves
    // it as it is.
    if (panels)
        m_panels->Assign(*panels);
}

// With a bar 200 wide and three panels of width 50, the left edges are 0, 50 and 100. Panel 1 gets
// {50, 2, 98, Height()}, the 2 pixels cut from the right being the gap, and panel 2, the last,
// runs to 198 whatever its own width. An index that matches no panel gives an empty rectangle.
TRect TStatusBar::PanelRect(int index) const
{
    int x = 0;
    for (int i = 0; i < m_panels->Count(); ++i) {
        bool last = i == m_panels->Count() - 1;
        int width = last ? std::max(Width() - x, 0) : m_panels->Items(i)->Width();
        if (i == index)
            return TRect{x, 2, x + width - 2, Height()};
        x += width;
    }
    return {};
}

void TStatusBar::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.FillRect(client);
    // The background is filled by now; a clear brush keeps the text from painting over it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    ThemeState state;
    state.Enabled = IsEnabledChain();
    if (m_simplePanel) {
        // The right edge stays 16 pixels clear, enough for the 14-pixel grip, whether or not the
        // grip is shown.
        TRect text{4, 2, client.Right - 16, client.Bottom};
        canvas.DrawText(m_simpleText, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
        for (int i = 0; i < m_panels->Count(); ++i) {
            TStatusPanel* panel = m_panels->Items(i);
            TRect rect = PanelRect(i);
            if (panel->Bevel() != TStatusPanelBevel::pbNone && canvas.Surface())
                canvas.Surface()->DrawThemed(panel->Bevel() == TStatusPanelBevel::pbRaised ? ThemeElement::PanelRaised
                                                                                           : ThemeElement::PanelLowered,
                                             rect, state);
            TRect inner = rect.Inflate(-2, -1);
            if (panel->Style() == TStatusPanelStyle::psOwnerDraw) {
                // The handler starts with the bar's own colour and font, and may alter the canvas;
                // the text branch therefore sets the clear brush again for each panel.
                canvas.Brush().SetColor(Color());
                canvas.Font().Assign(Font());
                OnDrawPanel(this, panel, inner);
                continue;
            }
            unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
            flags |= panel->Alignment() == taCenter ? unsigned(DT_CENTER) : panel->Alignment() == taRightJustify ? unsigned(DT_RIGHT) : 0u;
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            canvas.DrawText(panel->Text(), inner, flags);
        }
    }
    // Drawn last so that the grip lies on top of the last panel, which reaches into the same
    // corner.
    if (m_sizeGrip && canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::SizeGrip, TRect{client.Right - 14, client.Bottom - 14, client.Right, client.Bottom}, state);
}

} // namespace plat

/*
 * Draws a row of tabs from a string list and moves the choice by mouse, arrow keys or accelerator.
 * Those three routes all end in SetTabIndex, which checks the index, lets OnChange refuse, and
 * then repaints and raises Click. Painting and hit testing share TabRect, so a tab is clicked
 * where it is drawn.
 */
#include "platform/ui/TabSet.h"

#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/ControlProps.h"

namespace plat {

const TClassInfo& TTabSet::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TTabSet, TCustomControl> b("TTabSet");
        props::Appearance(b);
        b.Integer("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex, -1)
            .Object("Tabs", &TTabSet::TabsObject, &TTabSet::SetTabs)
            .Event("OnChange", &TTabSet::OnChange, "TTabChangeEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TTabSet::TTabSet(TComponent* owner)
    : TCustomControl(owner)
    , m_tabs(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 185, 21);
    SetTabStop(true);
    // Removing tabs may leave the index past the end: with index 2 and two tabs left it becomes 1,
    // and with none left -1. This correction does not raise the control's OnChange.
    m_tabs->OnChange = [this] {
        if (m_tabIndex >= m_tabs->Count())
            m_tabIndex = m_tabs->Count() - 1;
        Invalidate();
    };
}

TTabSet::~TTabSet()
{
    // The handler captures this control, so it is detached before the list is destroyed.
    m_tabs->OnChange = nullptr;
}

void TTabSet::SetTabs(TStringList* tabs)
{
    if (tabs)
        m_tabs->Assign(*tabs);
}

void TTabSet::SetTabIndex(int index)
{
    if (HasState(csLoading)) {
        // During loading the tabs may not be there yet, so the index is taken unchecked and
        // without events.
        m_tabIndex = index;
        return;
    }
    if (index < -1 || index >= m_tabs->Count() || index == m_tabIndex)
        return;
    bool allow = true;
    // Handlers still see the old TabIndex here; Click comes after the new one is stored. With no
    // handler, allow stays true.
    OnChange(this, index, allow);
    if (!allow)
        return;
    m_tabIndex = index;
    Invalidate();
    Click();
}

TRect TTabSet::TabRect(int index)
{
    TCanvas& canvas = Canvas();
    // The widths depend on this font, and Paint relies on it too, as it sets no font before
    // drawing the captions.
    canvas.Font().Assign(Font());
    int x = 4;
    for (int i = 0; i < m_tabs->Count(); ++i) {
        // Each caption gets 16 pixels of padding. Texts 30 and 40 wide give tabs from 4 to 50 and
        // from 50 to 106.
        int width = canvas.TextWidth((*m_tabs)[i]) + 16;
        if (i == index)
            return TRect{x, 0, x + width, Height() - 1};
        x += width;
    }
    return {};
}

void TTabSet::Paint()
{
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect(client);
    for (int i = 0; i < m_tabs->Count(); ++i) {
        TRect tab = TabRect(i);
        bool active = i == m_tabIndex;
        canvas.Brush().SetColor(active ? Color() : clBtnFace);
        canvas.Pen().SetColor(clBlack);
        // An inactive tab keeps its top but ends 4 pixels higher: 0 to 20 shrinks to 2 to 18, then
        // moves up to 0 to 16.
        canvas.Rectangle(active ? tab : tab.Inflate(0, -2).Offset(0, -2));
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TRect text = tab;
        // DT_NOPREFIX is left out so that an ampersand marks the accelerator that WndProc looks
        // for.
        canvas.DrawText((*m_tabs)[i], text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (active && Focused())
            canvas.DrawFocusRect(tab.Inflate(-3, -3));
    }
}

bool TTabSet::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_LEFT || key == VK_RIGHT;
}

// The choice stops at either end without wrapping, and there the key is left for others. From -1
// the right arrow picks tab 0.
void TTabSet::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (key == VK_LEFT && m_tabIndex > 0) {
        SetTabIndex(m_tabIndex - 1);
        key = 0;
    } else if (key == VK_RIGHT && m_tabIndex + 1 < m_tabs->Count()) {
        SetTabIndex(m_tabIndex + 1);
        key = 0;
    }
}

void TTabSet::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    for (int i = 0; button == TMouseButton::mbLeft && i < m_tabs->Count(); ++i)
        if (TabRect(i).Contains({x, y}))
            SetTabIndex(i);
}

void TTabSet::WndProc(TMessage& message)
{
    if (message.Msg == CM_DIALOGCHAR) {
        // The first tab with a matching accelerator wins, and Result 1 reports the character as
        // used.
        for (int i = 0; i < m_tabs->Count(); ++i)
            if (IsAccelOf((*m_tabs)[i], static_cast<unsigned char>(message.WParam))) {
                SetTabIndex(i);
                message.Result = 1;
                return;
            }
        return;
    }
    TCustomControl::WndProc(message);
}

} // namespace plat

/*
 * Draws a list of strings as radio buttons inside a group frame and keeps the index of the chosen
 * one. Mouse, arrow keys and accelerators all lead to Choose, which sets the index and then runs
 * Click; SetItemIndex alone changes the index without a click. ItemRect is the single source of
 * the layout, used for both painting and hit testing. Changes to the list come back through its
 * OnChange handler, which keeps the index within the list.
 */
#include "platform/ui/RadioGroup.h"

#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/ControlProps.h"


namespace plat {

const TClassInfo& TRadioGroup::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TRadioGroup, TGroupBox> b("TRadioGroup");
        b.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1)
            .Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1)
            .Object("Items", &TRadioGroup::ItemsObject, &TRadioGroup::SetItems);
        props::Focus(b, true);
        return b.Build();
    }();
    return info;
}

TRadioGroup::TRadioGroup(TComponent* owner)
    : TGroupBox(owner)
    , m_items(std::make_unique<TStringList>())
{
    SetTabStop(true);
    m_items->OnChange = [this] {
        // When the list shrinks past the chosen line the choice is dropped without a click: with
        // index 3 and only 3 lines left, it becomes -1.
        if (m_itemIndex >= m_items->Count())
            m_itemIndex = -1;
        Invalidate();
    };
}

TRadioGroup::~TRadioGroup()
{
    // The handler captures this, so it is detached before the members go; a change reported during
    // destruction would otherwise reach a half-destroyed group.
    m_items->OnChange = nullptr;
}

// The group keeps its own list object and only passes the given one to Assign; null leaves the
// items alone.
void TRadioGroup::SetItems(TStringList* items)
{
    if (items)
        m_items->Assign(*items);
}

void TRadioGroup::SetItemIndex(int index)
{
    // While loading, the index is taken unchecked, since the items may not have been read yet:
    // against an empty list an index of 2 would become -1 below.
    if (HasState(csLoading)) {
        m_itemIndex = index;
        return;
    }
    if (index < -1 || index >= m_items->Count())
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    Invalidate();
}

void TRadioGroup::SetColumns(int columns)
{
    // The lower limit also keeps ItemRect from dividing by zero.
    m_columns = std::clamp(columns, 1, 16);
    Invalidate();
}

// Fills column by column. With 5 items in 2 columns at 185 x 105 there are 3 rows of height 85 / 3
// = 28 and columns 169 / 2 = 84 wide; item 4 falls in column 1, row 1, at left 92, top 44. An
// index outside the list gives an empty rectangle.
TRect TRadioGroup::ItemRect(int index) const
{
    int count = m_items->Count();
    if (index < 0 || index >= count)
        return {};
    int rows = (count + m_columns - 1) / m_columns;
    int top = 16;
    int rowHeight = std::max(1, (Height() - top - 4) / std::max(rows, 1));
    int columnWidth = (Width() - 16) / m_columns;
    int column = index / rows;
    int row = index % rows;
    return Bounds(8 + column * columnWidth, top + row * rowHeight, columnWidth, rowHeight);
}

void TRadioGroup::Choose(int index)
{
    // Choosing the current item again does nothing, so it causes no second click.
    if (index == m_itemIndex || index < 0 || index >= m_items->Count())
        return;
    SetItemIndex(index);
    Click();
}

void TRadioGroup::Paint()
{
    TCanvas& canvas = Canvas();
    PaintGroupFrame(canvas);
    constexpr int radio = 13;
    for (int i = 0; i < m_items->Count(); ++i) {
        TRect item = ItemRect(i);
        ThemeState state;
        state.Enabled = IsEnabledChain();
        state.Checked = i == m_itemIndex;
        if (canvas.Surface())
            canvas.Surface()->DrawThemed(ThemeElement::RadioButton,
                                         Bounds(item.Left, item.Top + (item.Height() - radio) / 2, radio, radio), state);
        TRect text{item.Left + radio + 4, item.Top, item.Right, item.Bottom};
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
        canvas.DrawText((*m_items)[i], text, DT_SINGLELINE | DT_VCENTER);
        // With nothing chosen the first item carries the focus rectangle, so the focus still
        // shows.
        if (Focused() && i == std::max(m_itemIndex, 0)) {
            // A copy, because DT_CALCRECT resizes the rectangle it is given.
            TRect measured = text;
            canvas.DrawText((*m_items)[i], measured, DT_SINGLELINE | DT_CALCRECT);
            int top = item.Top + (item.Height() - measured.Height()) / 2;
            canvas.DrawFocusRect(Bounds(text.Left - 1, top - 1, measured.Width() + 2, measured.Height() + 2));
        }
    }
}

// These are the keys KeyDown acts on; keep the two in step.
bool TRadioGroup::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TRadioGroup::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TGroupBox::KeyDown(key, shift);
    int count = m_items->Count();
    if (count == 0)
        return;
    if (key == VK_DOWN || key == VK_RIGHT) {
        // Moves in list order whatever the columns, and stops at the ends instead of wrapping.
        // From -1 both directions choose item 0.
        Choose(std::min(m_itemIndex + 1, count - 1));
        // Zero marks the key as used up.
        key = 0;
    } else if (key == VK_UP || key == VK_LEFT) {
        Choose(std::max(m_itemIndex - 1, 0));
        key = 0;
    }
}

void TRadioGroup::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGroupBox::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    // The whole cell counts as a hit, not just the button and its text.
    for (int i = 0; i < m_items->Count(); ++i)
        if (ItemRect(i).Contains({x, y}))
            Choose(i);
}

void TRadioGroup::WndProc(TMessage& message)
{
    if (message.Msg == CM_DIALOGCHAR) {
        for (int i = 0; i < m_items->Count(); ++i) {
            if (IsAccelOf((*m_items)[i], static_cast<unsigned char>(message.WParam)) && CanFocus()) {
                SetFocus();
                Choose(i);
                message.Result = 1;
                return;
            }
        }
        // Dialog characters end here even without a match, so the group box's step of focusing a
        // child does not run for a radio group.
        return;
    }
    TGroupBox::WndProc(message);
}

} // namespace plat

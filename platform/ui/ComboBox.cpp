/*
 * Implements a combo box whose list opens in a separate borderless form. SetDroppedDown creates
 * that form, and every way of closing it ends in CloseUp, which takes the chosen index or -1 for
 * no choice. A choice from the list or the arrow keys goes through Choose, which updates index and
 * text and then runs the events, while typed characters change the text first and look the index
 * up from it. m_dropDown and m_list are set and cleared together and are null while the list is
 * closed.
 */
#include "platform/ui/ComboBox.h"

#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/ControlProps.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"

namespace plat {

namespace {

const TTypeInfo& ComboStyleTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return type;
}

// Shared by painting and mouse handling, so the area kept free of text is also the one that opens
// the list.
constexpr int kButtonWidth = 17;

} // namespace

// The window of the dropped-down list: a choice closes it.
class TComboDropDown : public TCustomForm {
public:
    explicit TComboDropDown(TComboBox& combo)
        : TCustomForm(nullptr)
        , m_combo(combo)
        , m_list(new TListBox(this))
    {
        SetBorderStyle(TFormBorderStyle::bsNone);
        // Lets the form's KeyDown see Return, Escape and Alt+Up before the list does.
        SetKeyPreview(true);
        m_list->SetParent(this);
        m_list->SetAlign(TAlign::alClient);
        m_list->Font().Assign(combo.Font());
        m_list->Items().Assign(combo.Items());
        m_list->SetItemHeight(combo.ItemHeight());
        m_list->SetItemIndex(combo.ItemIndex());
        m_list->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Close(m_list->ItemIndex()); };
        // Both owner-drawn styles use fixed rows here, which matches the window height computed
        // below from a single ItemHeight.
        if (combo.Style() == TComboBoxStyle::csOwnerDrawFixed || combo.Style() == TComboBoxStyle::csOwnerDrawVariable) {
            m_list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
            m_list->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState state) { DrawItem(index, rect, state); };
        }
        // An empty list still shows one row. SetDropDownCount keeps the upper bound at 1 or more,
        // as clamp requires. With 20 items and the defaults the height is 8 * 16 + 4 = 132.
        int rows = std::clamp(combo.Items().Count(), 1, combo.DropDownCount());
        TPoint at = combo.ClientToScreen({0, combo.Height()});
        SetBounds(at.X, at.Y, combo.Width(), rows * combo.ItemHeight() + 4);
    }

    TListBox* List() const { return m_list; }

protected:
    void KeyDown(std::uint16_t& key, TShiftState shift) override
    {
        if (key == VK_RETURN) {
            key = 0;
            Close(m_list->ItemIndex());
        } else if (key == VK_ESCAPE || (key == VK_UP && (shift & ssAlt))) {
            key = 0;
            // Choose rejects -1, so the selection stays as it was.
            Close(-1);
        }
    }

private:
    // The combo box draws the items of its list on its own canvas, which
    // shows the list while it does.
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state)
    {
        TCanvas& list = m_list->Canvas();
        TCanvas& canvas = m_combo.Canvas();
        // The surface is put back after the handler, or later drawing on the combo's canvas would
        // land on the list.
        ISurface* saved = canvas.Surface();
        canvas.SetSurface(list.Surface());
        canvas.Font().Assign(list.Font());
        canvas.Brush().Assign(list.Brush());
        m_combo.OnDrawItem(&m_combo, index, rect, state);
        canvas.SetSurface(saved);
    }

    // CloseUp hides and releases this window, so callers make this their last step.
    void Close(int chosen)
    {
        m_combo.CloseUp(chosen);
    }

    TComboBox& m_combo;
    TListBox* m_list;
};

const TClassInfo& TComboBox::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TComboBox, TWinControl> b("TComboBox");
        props::Appearance(b);
        // The defaults given here equal the initial values of the members in the class; change
        // both together.
        b.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8)
            .String("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
            .Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, 16)
            .Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1)
            .Object("Items", &TComboBox::ItemsObject, &TComboBox::SetItems)
            .Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0)
            .Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false)
            .Ordinal("Style", &TComboBox::Style, &TComboBox::SetStyle, ComboStyleTypeInfo(), TComboBoxStyle::csDropDown)
            .Event("OnChange", &TComboBox::OnChange, "TNotifyEvent")
            .Event("OnDrawItem", &TComboBox::OnDrawItem, "TDrawItemEvent")
            .Event("OnDropDown", &TComboBox::OnDropDown, "TNotifyEvent");
        props::Text(b);
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner)
    , m_items(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    SetTabStop(true);
    // Runs on changes to the items. An index past the new end is dropped, but the text is left
    // alone.
    m_items->OnChange = [this] {
        if (m_itemIndex >= m_items->Count())
            m_itemIndex = -1;
        Invalidate();
    };
}

TComboBox::~TComboBox()
{
    // The callback captures this, and the list outlives the destructor body, so it is detached
    // first. The open window holds a reference to this combo and must go too.
    m_items->OnChange = nullptr;
    if (m_dropDown)
        m_dropDown->Free();
}

void TComboBox::SetItems(TStringList* items)
{
    // Assigning the contents keeps the owned list object, and with it the OnChange callback set in
    // the constructor. Null is ignored.
    if (items)
        m_items->Assign(*items);
}

bool TComboBox::IsListOnly() const
{
    return m_style == TComboBoxStyle::csDropDownList || m_style == TComboBoxStyle::csOwnerDrawFixed
        || m_style == TComboBoxStyle::csOwnerDrawVariable;
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    m_style = style;
    Invalidate();
}

void TComboBox::SetItemIndex(int index)
{
    // The range can't be checked yet: index 2 with the items still unread would turn into -1
    // below.
    if (HasState(csLoading)) {
        m_itemIndex = index;
        return;
    }
    // An index out of range means no selection and blanks the text. No event runs here; Choose
    // adds those.
    if (index < -1 || index >= m_items->Count())
        index = -1;
    m_itemIndex = index;
    TWinControl::SetText(index >= 0 ? (*m_items)[index] : std::string());
    Invalidate();
}

// A resource sets ItemIndex before or after Items; the text follows the index
// once both are read.
void TComboBox::Loaded()
{
    TWinControl::Loaded();
    SetItemIndex(m_itemIndex);
}

// The path for user choices: it runs OnChange and then Click, but only for a valid index that
// differs from the current one.
void TComboBox::Choose(int index)
{
    if (index == m_itemIndex || index < 0 || index >= m_items->Count())
        return;
    SetItemIndex(index);
    OnChange(this);
    Click();
}

void TComboBox::SetDroppedDown(bool dropped)
{
    if (dropped == DroppedDown())
        return;
    if (!dropped) {
        CloseUp(-1);
        return;
    }
    // Runs before the window copies its settings from the combo, so a handler can still fill
    // Items.
    OnDropDown(this);
    auto* window = new TComboDropDown(*this);
    // Set before Show, so code that runs during showing already finds the list dropped down.
    m_dropDown = window;
    m_list = window->List();
    window->Show();
}

void TComboBox::CloseUp(int chosen)
{
    if (!m_dropDown)
        return;
    TCustomForm* window = m_dropDown;
    // Cleared before Hide: if hiding moves the focus and leads back here, the nested call returns
    // at the test above. Choose comes last, so its handlers see a closed list.
    m_dropDown = nullptr;
    m_list = nullptr;
    window->Hide();
    // The list's own events are still running: free the window later.
    window->Release();
    Choose(chosen);
    Invalidate();
}

// Return and Escape are claimed only while the list is open; otherwise they stay free for other
// uses, such as a dialog's buttons.
bool TComboBox::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || (DroppedDown() && (key == VK_RETURN || key == VK_ESCAPE)) || key == VK_LEFT
        || key == VK_RIGHT;
}

void TComboBox::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    if (key == VK_F4 || ((key == VK_DOWN || key == VK_UP) && (shift & ssAlt))) {
        SetDroppedDown(!DroppedDown());
        key = 0;
        return;
    }
    if (DroppedDown()) {
        // Keys of a dropped list go to the list.
        m_list->Perform(WM_KEYDOWN, key, LPARAM(shift));
        // Handling the forwarded key may already have closed the list. Then m_list is null and
        // CloseUp returns at once.
        if (key == VK_RETURN)
            CloseUp(m_list ? m_list->ItemIndex() : -1);
        else if (key == VK_ESCAPE)
            CloseUp(-1);
        key = 0;
        return;
    }
    // The limits make the ends harmless. With 5 items, Down on index 4 gives min(5, 4) = 4, which
    // Choose ignores as unchanged. With no selection, Down and Up both pick item 0, and an empty
    // list yields an index that Choose rejects.
    if (key == VK_DOWN) {
        Choose(std::min(m_itemIndex + 1, m_items->Count() - 1));
        key = 0;
    } else if (key == VK_UP) {
        Choose(std::max(m_itemIndex - 1, 0));
        key = 0;
    }
}

void TComboBox::CharInput(char ch)
{
    std::string text = Text();
    // Editing happens at the end of the text, one byte at a time. The unsigned cast below lets
    // bytes from 0x80 up through where char is signed; a maximum length of 0 means no limit.
    if (ch == '\b') {
        if (!text.empty())
            text.pop_back();
    } else if (static_cast<unsigned char>(ch) >= ' ' && (m_maxLength == 0 || int(text.size()) < m_maxLength)) {
        text += ch;
    } else {
        return;
    }
    TWinControl::SetText(text);
    // Set directly, because SetItemIndex would blank typed text that matches no item.
    m_itemIndex = m_items->IndexOf(text);
    OnChange(this);
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    // List-only styles open on a click anywhere, the editable one only over the button: from x =
    // 128 at the default width of 145.
    if (button == TMouseButton::mbLeft && m_style != TComboBoxStyle::csSimple && (IsListOnly() || x >= Width() - kButtonWidth))
        SetDroppedDown(!DroppedDown());
}

void TComboBox::FocusChanged(bool focused)
{
    if (!focused)
        CloseUp(-1);
    TWinControl::FocusChanged(focused);
}

void TComboBox::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(client);
    if (canvas.Surface()) {
        ThemeState state;
        state.Enabled = IsEnabledChain();
        state.Focused = Focused();
        state.Pressed = DroppedDown();
        canvas.Surface()->DrawThemed(ThemeElement::ComboBox, client, state);
    }
    // At the default 145 by 21 this spans 3 to 126 across and 2 to 19 down, short of the button.
    TRect text{3, 2, client.Right - kButtonWidth - 2, client.Bottom - 2};
    bool selected = Focused() && IsListOnly() && !DroppedDown();
    canvas.Brush().SetColor(selected ? clHighlight : Color());
    canvas.Font().SetColor(selected ? clHighlightText : IsEnabledChain() ? Font().Color() : clGrayText);
    // Without a handler or a selected item, owner-drawn styles fall through to the plain text
    // below.
    if ((m_style == TComboBoxStyle::csOwnerDrawFixed || m_style == TComboBoxStyle::csOwnerDrawVariable)
        && OnDrawItem.Assigned() && m_itemIndex >= 0) {
        OnDrawItem(this, m_itemIndex, text, selected ? odSelected | odFocused : 0u);
        return;
    }
    canvas.FillRect(text);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect inner = text;
    // DT_NOPREFIX shows an ampersand in the text as it is instead of treating it as an accelerator
    // mark.
    canvas.DrawText(Text(), inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace plat

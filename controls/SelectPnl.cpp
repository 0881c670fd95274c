/*
 * Runs a group box that takes a selection either as a from-to range or as a list of items.
 * CreateParts builds both sides on two panels, WireParts routes the parts' events to the panel's
 * own, and ApplyVisibility shows one side according to the style and, for sp_UserChoice, the check
 * box. Property setters push their values into the parts and call Arrange or ArrangeFor where the
 * layout depends on them. When the focus leaves the whole panel, LeavePanel tidies the range texts
 * and raises OnExit. The parts are owned by the panel, so the raw pointers to them need no
 * deleting.
 */
#include "controls/SelectPnl.h"

#include "controls/LookupMessage.h"
#include "controls/SelectList.h"
#include "environment/GBText.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"

namespace qvx {

using namespace plat;

namespace {

std::unique_ptr<TStringList> Words(std::initializer_list<std::u8string_view> texts)
{
    auto list = std::make_unique<TStringList>();
    for (std::u8string_view text : texts)
        list->Add(GBText(text));
    return list;
}

void EnableTree(TWinControl& parent, bool enabled)
{
    // The state is written into each descendant, not derived from the parent, so a part that was
    // disabled on its own is enabled again when the panel is.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        child->SetEnabled(enabled);
        if (auto* win = dynamic_cast<TWinControl*>(child))
            EnableTree(*win, enabled);
    }
}

} // namespace

const TClassInfo& TSelectPanel::StaticClass()
{
    using C = TSelectPanel;
    // ColumnCaptions and Items are marked as not stored; both are views of what the list view
    // itself holds.
    static const TClassInfo& info = TClassBuilder<C, TGroupBox>("TSelectPanel")
        .Ordinal("Style", &C::Style, &C::SetStyle, SelectStyleTypeInfo(), TSelectStyle::sp_Range)
        .Boolean("UserChoice", &C::UserChoice, &C::SetUserChoice, true)
        .String("HintWord", &C::HintWord, &C::SetHintWord)
        .Object("BeginWords", &C::BeginWords, &C::SetBeginWords)
        .Object("FinalWords", &C::FinalWords, &C::SetFinalWords)
        .String("EditMask", &C::EditMask, &C::SetEditMask)
        .Ordinal("ValueType", &C::ValueType, &C::SetValueType, ValueTypeTypeInfo(), TValueType::vt_String)
        .Ordinal("DateType", &C::DateType, &C::SetDateType, DateTypeTypeInfo(), TDateType::dt_NoneCare)
        .String("DateSign", &C::DateSign, &C::SetDateSign)
        .Boolean("AutoChangeDateSite", &C::AutoChangeDateSite, &C::SetAutoChangeDateSite, true)
        .String("Discard", &C::Discard, &C::SetDiscard)
        .Boolean("UseDiscard", &C::UseDiscard, &C::SetUseDiscard, false)
        .Boolean("CanOpenWin", &C::CanOpenWin, &C::SetCanOpenWin, true)
        .Integer("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex, 8)
        .Boolean("UseVertical", &C::UseVertical, &C::SetUseVertical, false)
        .Integer("OtherWidth", &C::OtherWidth, &C::SetOtherWidth, 200)
        .Integer("OtherHeight", &C::OtherHeight, &C::SetOtherHeight, 105)
        .Ordinal("CheckDuplicate", &C::CheckDuplicate, &C::SetCheckDuplicate, CheckDuplicateTypeInfo(),
                 TCheckDuplicate::cd_None)
        .Boolean("SortListBox", &C::SortListBox, &C::SetSortListBox, false)
        .Object("ChildHints", &C::ChildHints, &C::SetChildHints)
        .Object("Columns", &C::Columns, &C::SetColumns)
        .Object("ColumnCaptions", &C::ColumnCaptions, &C::SetColumnCaptions).Stored(false)
        .Object("Items", &C::ItemsObject, &C::SetItems).Stored(false)
        .Boolean("ShowColumnHeader", &C::ShowColumnHeader, &C::SetShowColumnHeader, false)
        .Boolean("HideSelection", &C::HideSelection, &C::SetHideSelection, false)
        .Boolean("ColumnsAutoSize", &C::ColumnsAutoSize, &C::SetColumnsAutoSize, true)
        .Event("OnOpenWinClick", &C::OnOpenWinClick, "TOpenWinClickEvent")
        .Event("OnClearClick", &C::OnClearClick, "TNotifyEvent")
        .Event("OnDeleteClick", &C::OnDeleteClick, "TDeleteClickEvent")
        .Event("OnTypeClick", &C::OnTypeClick, "TNotifyEvent")
        .Event("OnStyleChanging", &C::OnStyleChanging, "TStyleChangingEvent")
        .Event("OnStyleChange", &C::OnStyleChange, "TStyleChangeEvent")
        .Event("OnItemSelect", &C::OnItemSelect, "TListViewSelectItemEvent")
        .Event("OnItemChange", &C::OnItemChange, "TListViewDataChangeEvent")
        .Event("OnItemChanging", &C::OnItemChanging, "TListViewDataChangingEvent")
        .Build();
    return info;
}

TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner)
    , m_beginWords(Words({u8"起", u8"起"}))
    , m_finalWords(Words({u8"止", u8"止"}))
    , m_childHints(Words({u8"用户自定输入方式", u8"区间选择-起始信息", u8"区间选择-起始信息开窗", u8"区间选择-截止信息",
                          u8"区间选择-截止信息开窗", u8"多选-己选择的信息", u8"多选-信息开窗", u8"多选-删除一笔信息",
                          u8"多选-删除己选信息"}))
{
    // The flag stays up while the parts are being made. Creating comes before wiring, so values
    // set in CreateParts reach no handler of the panel, and the one layout follows at the end,
    // when captions, hints and visibility are settled.
    m_arranging = true;
    SetBounds(Left(), Top(), 353, 45);
    CreateParts();
    WireParts();
    m_arranging = false;
    SetHintWord(GBText(u8"区间选择"));
    ApplyHints();
    ApplyVisibility(m_style);
    Arrange();
}

// The parts go while the panel's members still exist, since an exit event may still arrive;
// PartExit returns early in that state.
TSelectPanel::~TSelectPanel()
{
    // The parts' handlers refer to this panel.
    DestroyComponents();
}

template <class T>
T* TSelectPanel::Part(TWinControl* parent, const char* name)
{
    // The owner is the panel, whatever the parent: the owner frees the part, the parent decides
    // where it shows.
    auto* part = new T(this);
    part->SetName(name);
    part->SetParent(parent);
    return part;
}

TF2Button* TSelectPanel::LookupButton(TWinControl* parent, const char* name)
{
    auto* button = Part<TF2Button>(parent, name);
    button->SetFlat(true);
    button->SetGlyphIndex(m_glyphIndex);
    button->SetNumGlyphs(1);
    button->SetBounds(0, 0, 23, 23);
    return button;
}

void TSelectPanel::CreateParts()
{
    m_choiceCheckBox = Part<TOruCheckBox>(this, "ChoiceCheckBox");
    m_choiceCheckBox->SetBounds(16, 17, m_choiceCheckBox->Width(), m_choiceCheckBox->Height());
    m_choiceCheckBox->SetChecked(m_userChoice);
    // The two panels must exist before the parts below, which take them as parents.
    for (auto [panel, name] : {std::pair{&m_rangePanel, "RangePanel"}, {&m_listPanel, "ListPanel"}}) {
        *panel = Part<TPanel>(this, name);
        (*panel)->SetBevelOuter(TBevelCut::bvNone);
        (*panel)->SetCaption(" ");
    }
    m_fromLabel = Part<TLabel>(m_rangePanel, "FromLabel");
    // Index 1 is the word for the sp_UserChoice layout. Both default words are the same, so the
    // caption also suits the initial style.
    m_fromLabel->SetCaption(Word(*m_beginWords, 1));
    m_fromEdit = Part<TOruMaskEdit>(m_rangePanel, "FromEdit");
    m_fromEdit->SetHeight(24);
    m_fromButton = LookupButton(m_rangePanel, "FromButton");
    m_toLabel = Part<TLabel>(m_rangePanel, "ToLabel");
    m_toLabel->SetCaption(Word(*m_finalWords, 1));
    m_toEdit = Part<TOruMaskEdit>(m_rangePanel, "ToEdit");
    m_toEdit->SetHeight(m_fromEdit->Height());
    m_toButton = LookupButton(m_rangePanel, "ToButton");

    m_listView = Part<TOruListView>(m_listPanel, "ListView");
    m_listView->SetViewStyle(TViewStyle::vsReport);
    m_listView->SetMultiSelect(true);
    m_listView->SetRowSelect(true);
    m_listView->SetShowColumnHeaders(false);
    m_listView->SetHideSelection(false);
    m_listView->SetReadOnly(true);
    m_listView->SetCursor(crHandPoint);
    m_listButton = LookupButton(m_listPanel, "ListButton");
    m_listButton->SetAutoAlign(false);
    m_deleteButton = Part<TGSpeedButton>(m_listPanel, "DeleteButton");
    m_clearButton = Part<TGSpeedButton>(m_listPanel, "ClearButton");
    // Each entry gives the button, its glyph index and the number of images in the glyph.
    for (auto [button, glyph, images] : {std::tuple{m_deleteButton, 47, 1}, std::tuple{m_clearButton, 4, 2}}) {
        button->SetFlat(true);
        button->SetGlyphIndex(glyph);
        button->SetNumGlyphs(images);
        button->SetBounds(0, 0, 23, 23);
    }
}

void TSelectPanel::WireParts()
{
    // One handler serves three buttons, and LookupClick tells them apart by the sender, so the
    // sender must stay the button itself.
    for (TF2Button* button : {m_fromButton, m_toButton, m_listButton})
        button->OnClick = [this](TObject* sender) { LookupClick(sender); };
    m_deleteButton->OnClick = [this](TObject* sender) { DeleteClick(sender); };
    m_clearButton->OnClick = [this](TObject* sender) { ClearClick(sender); };
    m_choiceCheckBox->OnClick = [this](TObject* sender) { CheckBoxClick(sender); };
    m_choiceCheckBox->OnExit = [this](TObject* sender) { PartExit(sender); };
    m_listView->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        OnItemSelect(sender, item, item->Index(), selected);
    };
    m_listView->OnChange = [this](TObject* sender, TListItem* item, TItemChange change) {
        // A sorted list stays sorted as items are added or renamed.
        if (change == TItemChange::ctText && m_sortListBox)
            SortListItems(Items(), 0, false);
        OnItemChange(sender, item, change);
    };
    m_listView->OnChanging = [this](TObject* sender, TListItem* item, TItemChange change, bool& allow) {
        OnItemChanging(sender, item, change, allow);
    };
    m_listView->OnColumnClick = [this](TObject*, int column) { ColumnClick(column); };
    // The buttons and the check box are missing from both loops because ForwardMouse assigns
    // OnClick and would replace the handlers set above.
    for (TWinControl* part : std::initializer_list<TWinControl*>{m_fromEdit, m_toEdit, m_listView}) {
        part->OnExit = [this](TObject* sender) { PartExit(sender); };
        part->OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { OnKeyDown(sender, key, shift); };
        part->OnKeyUp = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { OnKeyUp(sender, key, shift); };
        part->OnKeyPress = [this](TObject* sender, char& key) { OnKeyPress(sender, key); };
        ForwardMouse(part, true);
    }
    for (TControl* part : std::initializer_list<TControl*>{m_rangePanel, m_listPanel, m_fromLabel, m_toLabel})
        ForwardMouse(part, false);
    // The handler holds a plain pointer to the list. SetWords refills the same object and does not
    // replace it, which keeps that pointer valid.
    for (TStringList* words : {m_beginWords.get(), m_finalWords.get()})
        words->OnChange = [this, words] {
            // While a list is being filled in place, its first word alone does not yet cause a
            // layout.
            if (words->Count() >= 2)
                Arrange();
        };
    m_childHints->OnChange = [this] { ApplyHints(); };
}

// The parts' clicks and mouse events are the panel's own: from an edit or
// the list they keep their sender and coordinates; from the other parts the
// sender is the panel and the point is in the panel's client area.
void TSelectPanel::ForwardMouse(TControl* part, bool keepSender)
{
    // The handlers below copy these two helpers, because the locals are gone when an event
    // arrives. They look up the panel's event at that moment, so it may be assigned after the
    // wiring.
    auto sender = [this, keepSender](TObject* from) { return keepSender ? from : static_cast<TObject*>(this); };
    auto point = [this, part, keepSender](int x, int y) { return keepSender ? TPoint{x, y} : ToPanel(part, x, y); };
    part->OnClick = [this, sender](TObject* from) { OnClick(sender(from)); };
    part->OnDblClick = [this, sender](TObject* from) { OnDblClick(sender(from)); };
    part->OnMouseDown = [this, sender, point](TObject* from, TMouseButton button, TShiftState shift, int x, int y) {
        TPoint p = point(x, y);
        OnMouseDown(sender(from), button, shift, p.X, p.Y);
    };
    part->OnMouseUp = [this, sender, point](TObject* from, TMouseButton button, TShiftState shift, int x, int y) {
        TPoint p = point(x, y);
        OnMouseUp(sender(from), button, shift, p.X, p.Y);
    };
    part->OnMouseMove = [this, sender, point](TObject* from, TShiftState shift, int x, int y) {
        TPoint p = point(x, y);
        OnMouseMove(sender(from), shift, p.X, p.Y);
    };
}

TPoint TSelectPanel::ToPanel(const TControl* part, int x, int y) const
{
    TPoint p{x, y};
    // Climbs from the part to the panel, one parent at a time. Point (3, 4) in a label at (10, 5)
    // on a range panel at (16, 17) becomes (13, 9) and then (29, 26).
    for (const TControl* c = part; c && c != this; c = c->Parent())
        p = c->ClientToParent(p);
    return p;
}

bool TSelectPanel::RangeInUse() const
{
    // Goes by m_style, which during SetStyle is still the old one until the change is complete.
    return m_style == TSelectStyle::sp_Range || (m_style == TSelectStyle::sp_UserChoice && m_choiceCheckBox->Checked());
}

void TSelectPanel::SetStyle(TSelectStyle style)
{
    bool accept = true;
    TSelectStyle newStyle = style;
    // What newStyle and accept hold after this event is what counts, so the handler can refuse the
    // change. The same style set again also passes through here and raises both events.
    OnStyleChanging(this, m_style, newStyle, accept);
    if (!accept)
        return;
    TSelectStyle old = m_style;
    ApplyVisibility(newStyle);
    // The panel keeps one size for the horizontal range and one for everything else. Going from
    // sp_Range to sp_UserChoice swaps them, going between the two other styles does not, and a
    // vertical range already has the other size.
    bool rangeChanges = (old == TSelectStyle::sp_Range) != (newStyle == TSelectStyle::sp_Range);
    if (rangeChanges && !m_useVertical && !HasState(csLoading))
        SwapSizes();
    // The new style is passed along because m_style is assigned last: during OnStyleChange the
    // panel still reports the old one.
    ArrangeFor(newStyle);
    OnStyleChange(this, old, newStyle);
    m_style = newStyle;
}

void TSelectPanel::SetUseVertical(bool vertical)
{
    // The orientation can be changed in the range style alone, so Style has to be set before
    // UseVertical.
    if (m_style != TSelectStyle::sp_Range || vertical == m_useVertical)
        return;
    m_useVertical = vertical;
    if (!HasState(csLoading))
        SwapSizes();
    Arrange();
}

void TSelectPanel::SwapSizes()
{
    if (Parent() && Parent()->HasState(csLoading))
        return;
    // The present size is read before SetBounds overwrites it and becomes the other size. A panel
    // of 353 by 45 with the other size 200 by 105 trades the two, and a second call restores them.
    int width = Width();
    int height = Height();
    m_arranging = true;
    SetBounds(Left(), Top(), m_otherWidth, m_otherHeight);
    m_arranging = false;
    m_otherWidth = width;
    m_otherHeight = height;
}

void TSelectPanel::ApplyVisibility(TSelectStyle style)
{
    // The check box's visibility is set first because the next statement reads it back. Exactly
    // one of the two panels ends up visible.
    m_choiceCheckBox->SetVisible(style == TSelectStyle::sp_UserChoice);
    bool range = style == TSelectStyle::sp_Range || (m_choiceCheckBox->Visible() && m_choiceCheckBox->Checked());
    m_rangePanel->SetVisible(range);
    m_listPanel->SetVisible(!range);
}

void TSelectPanel::SetHintWord(const std::string& hintWord)
{
    m_choiceCheckBox->SetCaption(hintWord);
    // The size is measured from the caption, so it must follow SetCaption.
    SizeCheckBox();
    m_hintWord = hintWord;
}

void TSelectPanel::SizeCheckBox()
{
    const std::string& text = m_choiceCheckBox->Caption();
    // A text measuring 64 by 14 gives a box of 88 by 16.
    m_choiceCheckBox->SetBounds(m_choiceCheckBox->Left(), m_choiceCheckBox->Top(), TextWidth(text) + 24,
                                TextHeight(text) + 2);
}

void TSelectPanel::SetUserChoice(bool userChoice)
{
    // Outside sp_UserChoice the value is dropped, not remembered, so Style has to be set first.
    if (m_style != TSelectStyle::sp_UserChoice)
        return;
    m_choiceCheckBox->SetChecked(userChoice);
    // Called directly so that m_userChoice, the layout and OnTypeClick follow even when the value
    // is the same as before.
    CheckBoxClick(m_choiceCheckBox);
}

void TSelectPanel::CheckBoxClick(TObject*)
{
    if (m_style != TSelectStyle::sp_UserChoice)
        return;
    m_userChoice = m_choiceCheckBox->Checked();
    ArrangeFor(m_style);
    ApplyVisibility(m_style);
    // Raised last, so the handler finds the right side already showing.
    OnTypeClick(this);
}

std::string TSelectPanel::Word(const TStringList& words, int index) const
{
    // A list of one entry serves both layouts.
    if (words.Count() == 0)
        return {};
    // With one entry, index 1 is lowered to 0. The empty list is answered above because its
    // highest index would be -1.
    return words[std::min(index, words.Count() - 1)];
}

void TSelectPanel::SetWords(std::unique_ptr<TStringList>& stored, TStringList* words, TLabel* label)
{
    // The handler is set aside during the refill, so Clear and Add cause no layout halfway. The
    // stored list is cleared before the given one is read, so a caller must not pass the stored
    // list itself.
    auto onChange = std::move(stored->OnChange);
    stored->Clear();
    int count = words ? words->Count() : 0;
    for (int i = 0; i < std::min(count, 2); ++i)
        stored->Add((*words)[i]);
    stored->OnChange = std::move(onChange);
    // An empty or null list leaves the stored words empty, but the label keeps its caption.
    if (count == 0)
        return;
    // sp_UserChoice shows the second word, the other styles the first.
    label->SetCaption(Word(*stored, m_style == TSelectStyle::sp_UserChoice ? 1 : 0));
    Arrange();
}

void TSelectPanel::SetBeginWords(TStringList* words)
{
    SetWords(m_beginWords, words, m_fromLabel);
}

void TSelectPanel::SetFinalWords(TStringList* words)
{
    SetWords(m_finalWords, words, m_toLabel);
}

void TSelectPanel::SetEditMask(const std::string& mask)
{
    m_editMask = mask;
    std::string text = m_fromEdit->Text();
    // The edit's text is emptied, read and put back, and the owner should hear of none of it. The
    // second edit just gets the mask, so it needs no suppression.
    m_fromEdit->SetChangeSuppressed(true);
    m_fromEdit->SetText("");
    m_fromEdit->SetEditMask(mask);
    m_toEdit->SetEditMask(mask);
    // What an empty edit returns under the new mask is noted here, after the mask is set and
    // before the old text returns, for the range comparison in LeavePanel.
    m_rule.BlankMaskText = m_fromEdit->Text();
    m_fromEdit->SetText(text);
    m_fromEdit->SetChangeSuppressed(false);
}

void TSelectPanel::SetCanOpenWin(bool canOpenWin)
{
    if (canOpenWin == m_canOpenWin)
        return;
    m_canOpenWin = canOpenWin;
    for (TF2Button* button : {m_fromButton, m_toButton, m_listButton})
        button->SetVisible(canOpenWin);
    Arrange();
}

void TSelectPanel::SetGlyphIndex(int index)
{
    if (index == m_glyphIndex)
        return;
    // The first button loads the picture and the other two copy its glyph, image count and
    // caption. The index is stored after all three have it; on a failure they fall back to glyph 0
    // and m_glyphIndex keeps its old value.
    try {
        m_fromButton->SetGlyphIndex(index);
        for (TF2Button* button : {m_toButton, m_listButton}) {
            button->SetGlyph(m_fromButton->GlyphObject());
            button->SetNumGlyphs(m_fromButton->NumGlyphs());
            button->SetCaption(m_fromButton->Caption());
        }
        m_glyphIndex = index;
    } catch (const std::exception&) {
        for (TF2Button* button : {m_fromButton, m_toButton, m_listButton})
            button->SetGlyphIndex(0);
    }
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate check)
{
    // Duplicates are found among neighbours, so the list has to be sorted before they are removed.
    // Going back to cd_None leaves sorting switched on.
    if (check != TCheckDuplicate::cd_None)
        SetSortListBox(true);
    m_checkDuplicate = check;
    if (!RangeInUse() && check != TCheckDuplicate::cd_None)
        RemoveAdjacentDuplicates(Items(), check == TCheckDuplicate::cd_CaseInsensitive);
}

void TSelectPanel::SetSortListBox(bool sort)
{
    // Switching the sort off leaves the items in their present order.
    m_sortListBox = sort;
    if (sort)
        SortListItems(Items(), 0, false);
}

void TSelectPanel::SetItems(TListItems* items)
{
    if (items)
        Items().Assign(*items);
    else
        Items().Clear();
}

void TSelectPanel::SetChildHints(TStringList* hints)
{
    if (hints)
        m_childHints->Assign(*hints);
    else
        m_childHints->Clear();
    ApplyHints();
}

void TSelectPanel::ApplyHints()
{
    // The order of this array is the meaning of the hint list: hint 0 goes to the check box, hint
    // 8 to the clear button. With fewer hints the remaining parts keep the ones they have, so an
    // empty list changes nothing.
    TControl* parts[] = {m_choiceCheckBox, m_fromEdit, m_fromButton, m_toEdit, m_toButton,
                         m_listView, m_listButton, m_deleteButton, m_clearButton};
    for (int i = 0; i < int(std::size(parts)) && i < m_childHints->Count(); ++i)
        parts[i]->SetHint((*m_childHints)[i]);
}

TStringList* TSelectPanel::ColumnCaptions() const
{
    if (!m_columnCaptions)
        m_columnCaptions = std::make_unique<TStringList>();
    // The list is rebuilt on each call, so a change made to it reaches the columns through
    // SetColumnCaptions and is lost otherwise.
    m_columnCaptions->Clear();
    TListColumns& columns = m_listView->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        m_columnCaptions->Add(columns.Items(i)->Caption());
    return m_columnCaptions.get();
}

void TSelectPanel::SetColumnCaptions(TStringList* captions)
{
    TListColumns& columns = m_listView->Columns();
    columns.Clear();
    int count = captions ? captions->Count() : 0;
    // Auto width: the caption at least, else an even share of the list.
    int share = count > 0 ? (m_listView->Width() - 4) / count : 0;
    for (int i = 0; i < count; ++i) {
        TListColumn* column = columns.Add();
        column->SetCaption((*captions)[i]);
        column->SetWidth(std::max(TextWidth((*captions)[i]) + 12, share));
    }
}

void TSelectPanel::ColumnClick(int column)
{
    // Clicking column 2, then 2 again, then 0 sorts ascending, descending and ascending by the new
    // column.
    if (column == m_sortColumn) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortColumn = column;
        m_sortDescending = false;
    }
    SortListItems(Items(), m_sortColumn, m_sortDescending);
}

void TSelectPanel::SetEnabled(bool enabled)
{
    TGroupBox::SetEnabled(enabled);
    // The group box's own state is set above; this carries it to the parts at all depths.
    EnableTree(*this, enabled);
}

void TSelectPanel::SetFocus()
{
    if (RangeInUse())
        m_fromEdit->SetFocus();
    else
        m_listView->SetFocus();
}

void TSelectPanel::LookupClick(TObject* sender)
{
    if (HasState(csDesigning))
        return;
    // A sender that is neither of the range buttons stands for the list.
    TWinControl* control = sender == m_fromButton ? static_cast<TWinControl*>(m_fromEdit)
        : sender == m_toButton                    ? static_cast<TWinControl*>(m_toEdit)
                                                  : static_cast<TWinControl*>(m_listView);
    if (control->CanFocus())
        control->SetFocus();
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (!form)
        form = ParentForm();
    // The form finishes handling the request before SendMessage returns, so OnOpenWinClick follows
    // the lookup and does not replace it. Both go out even if the control could not take the
    // focus.
    if (form)
        SendMessage(form->Handle(), WM_LOOKUPREQUEST, 0, LPARAM(control));
    OnOpenWinClick(this, control);
}

void TSelectPanel::DeleteClick(TObject* sender)
{
    bool accept = true;
    OnDeleteClick(sender, accept);
    // Deletes the item that has the focus, not the whole selection, and does nothing when no item
    // has it.
    if (accept)
        if (TListItem* item = m_listView->ItemFocused())
            Items().Delete(item->Index());
}

void TSelectPanel::ClearClick(TObject* sender)
{
    Items().Clear();
    if (m_listView->CanFocus())
        m_listView->SetFocus();
    // The event comes after the fact: its handler finds the list empty and cannot refuse.
    OnClearClick(sender);
}

void TSelectPanel::PartExit(TObject*)
{
    if (HasState(csDestroying))
        return;
    TCustomForm* form = ParentForm();
    // Moving from one part to another also raises an exit. This relies on the form already naming
    // the newly focused control; if that one lies within the panel, the panel has not been left.
    TWinControl* next = form ? form->FocusedControl() : nullptr;
    if (next && ContainsControl(next))
        return;
    LeavePanel();
}

void TSelectPanel::LeavePanel()
{
    // Blanks are kept under a mask that begins with '!'. The empty test must come first, as it
    // guards the access to the first character.
    if (m_editMask.empty() || m_editMask[0] != '!') {
        m_fromEdit->SetText(Trim(m_fromEdit->Text()));
        m_toEdit->SetText(Trim(m_toEdit->Text()));
    }
    std::string from = m_fromEdit->Text();
    std::string to = m_toEdit->Text();
    // Ends are exchanged when both are filled and the rule finds them reversed; a range with one
    // end empty stays as entered.
    if (!from.empty() && !to.empty() && IsRangeReversed(m_rule, from, to)) {
        m_fromEdit->SetText(to);
        m_toEdit->SetText(from);
    }
    // Comes last, so the handler reads the trimmed texts in their final order.
    OnExit(this);
}

void TSelectPanel::WndProc(TMessage& message)
{
    if (message.Msg == CM_EXIT) {
        // The message stops here instead of going on to the group box, because OnExit is raised by
        // LeavePanel after PartExit has checked where the focus went.
        PartExit(this);
        return;
    }
    TGroupBox::WndProc(message);
}

namespace {

void TranslateLines(const TTranslateText& translate, plat::TStringList& lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        lines.Put(i, translate(lines[i]));
}

} // namespace

void TSelectPanel::ConvertTexts(const TTranslateText& translate)
{
    // The hints are changed in place and reach the parts through the list's change handler.
    TranslateLines(translate, *ChildHints());
    // A copy is translated because SetWords clears the stored list before reading its argument.
    // Going through the setter also renews the label's caption and the layout.
    plat::TStringList beginWords(*BeginWords());
    TranslateLines(translate, beginWords);
    SetBeginWords(&beginWords);
    plat::TStringList finalWords(*FinalWords());
    TranslateLines(translate, finalWords);
    SetFinalWords(&finalWords);
    // The setter also fits the check box to the width of the translated text.
    SetHintWord(translate(HintWord()));
    TranslateListParts(translate, *Columns(), Items());
}

} // namespace qvx

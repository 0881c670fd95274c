/*
 * Declares the panel control and holds its settings, leaving the placing of the parts to private
 * layout methods. Arrange() hands m_style to ArrangeFor, which gives both inner panels their
 * bounds and then calls the range or list layout; Resized() enters by the same way. Settings that
 * concern the range go into m_rule, the structure IsRangeReversed takes, while items and columns
 * stay in the list view and are reached through it. The part pointers start as null, and
 * ArrangeFor does nothing until m_rangePanel is set.
 */
#pragma once

#include "controls/F2Button.h"
#include "controls/OruCheckBox.h"
#include "controls/OruListView.h"
#include "controls/OruMaskEdit.h"
#include "controls/SelectRange.h"
#include "language/ConvertibleTexts.h"
#include "platform/core/StringList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace qvx {

// A query condition inside a group box: a range (from and to, each a masked
// edit with a lookup button), a list of chosen values (with lookup,
// delete-one and clear-all buttons), or a check box that switches between
// the two. Leaving the panel puts a reversed range in order.
class TSelectPanel : public plat::TGroupBox, public IConvertibleTexts {
    PLAT_CLASS(TSelectPanel)

    explicit TSelectPanel(plat::TComponent* owner);
    ~TSelectPanel() override;

    // The hints of the parts, the word lists (through their setters, so that
    // they take effect), the hint word, the list's columns and items.
    void ConvertTexts(const TTranslateText& translate) override;

    // The parts, owned by the panel and named after their roles.
    TOruCheckBox* ChoiceCheckBox() const { return m_choiceCheckBox; }
    // RangePanel and ListPanel are given the same bounds in every style, so only one of them can
    // be in view at a time.
    plat::TPanel* RangePanel() const { return m_rangePanel; }
    plat::TLabel* FromLabel() const { return m_fromLabel; }
    TOruMaskEdit* FromEdit() const { return m_fromEdit; }
    TF2Button* FromButton() const { return m_fromButton; }
    plat::TLabel* ToLabel() const { return m_toLabel; }
    TOruMaskEdit* ToEdit() const { return m_toEdit; }
    TF2Button* ToButton() const { return m_toButton; }
    plat::TPanel* ListPanel() const { return m_listPanel; }
    TF2Button* ListButton() const { return m_listButton; }
    TGSpeedButton* DeleteButton() const { return m_deleteButton; }
    TGSpeedButton* ClearButton() const { return m_clearButton; }
    TOruListView* ListView() const { return m_listView; }

    TSelectStyle Style() const { return m_style; }
    void SetStyle(TSelectStyle style);
    bool UserChoice() const { return m_userChoice; }
    void SetUserChoice(bool userChoice);
    const std::string& HintWord() const { return m_hintWord; }
    void SetHintWord(const std::string& hintWord);
    // The panel keeps ownership, so the caller must not delete the list. Item 0 is the from
    // label's caption when the range is laid out in one row, item 1 when it is stacked; FinalWords
    // serves the to label likewise.
    plat::TStringList* BeginWords() const { return m_beginWords.get(); }
    void SetBeginWords(plat::TStringList* words);
    plat::TStringList* FinalWords() const { return m_finalWords.get(); }
    void SetFinalWords(plat::TStringList* words);
    const std::string& EditMask() const { return m_editMask; }
    void SetEditMask(const std::string& mask);
    // For strings, times and dates, an end equal to this text counts as not filled in:
    // IsRangeReversed then answers false, so a range with one open end is not seen as reversed.
    const std::string& BlankMaskText() const { return m_rule.BlankMaskText; }
    TValueType ValueType() const { return m_rule.ValueType; }
    // Like the other setters that write straight to m_rule, this only stores the value: texts
    // already in the edits are not compared again at this point.
    void SetValueType(TValueType type) { m_rule.ValueType = type; }
    TDateType DateType() const { return m_rule.DateType; }
    void SetDateType(TDateType type) { m_rule.DateType = type; }
    const std::string& DateSign() const { return m_rule.DateSign; }
    // Separates year, month and day. ParseRangeDate needs two of them, or one when the day is left
    // out: with "/", dt_YYYYMMDD reads both 2024/05/01 and 2024/05.
    void SetDateSign(const std::string& sign) { m_rule.DateSign = sign; }
    bool AutoChangeDateSite() const { return m_rule.AutoChangeDateSite; }
    // Concerns vt_Date alone. While false, a date range never counts as reversed, whatever its two
    // ends are.
    void SetAutoChangeDateSite(bool change) { m_rule.AutoChangeDateSite = change; }
    const std::string& Discard() const { return m_rule.Discard; }
    // Compared with each end after that end is trimmed, but not trimmed itself, so a value with
    // blanks around it would not match. It has no effect while UseDiscard is false.
    void SetDiscard(const std::string& discard) { m_rule.Discard = discard; }
    bool UseDiscard() const { return m_rule.UseDiscard; }
    void SetUseDiscard(bool use) { m_rule.UseDiscard = use; }
    bool CanOpenWin() const { return m_canOpenWin; }
    void SetCanOpenWin(bool canOpenWin);
    int GlyphIndex() const { return m_glyphIndex; }
    void SetGlyphIndex(int index);
    bool UseVertical() const { return m_useVertical; }
    // Matters to the layout for sp_Range only: sp_UserChoice stacks the range whatever this says,
    // and sp_Discrete does not arrange the range's parts.
    void SetUseVertical(bool vertical);
    int OtherWidth() const { return m_otherWidth; }
    void SetOtherWidth(int width) { m_otherWidth = width; }
    int OtherHeight() const { return m_otherHeight; }
    void SetOtherHeight(int height) { m_otherHeight = height; }
    TCheckDuplicate CheckDuplicate() const { return m_checkDuplicate; }
    void SetCheckDuplicate(TCheckDuplicate check);
    bool SortListBox() const { return m_sortListBox; }
    void SetSortListBox(bool sort);
    plat::TStringList* ChildHints() const { return m_childHints.get(); }
    void SetChildHints(plat::TStringList* hints);
    // The panel has no copy of the items, so a change made through this reference is a change to
    // the list view itself. The parts must exist, as m_listView is used without a null test.
    plat::TListItems& Items() const { return m_listView->Items(); }
    plat::TListItems* ItemsObject() const { return &Items(); }
    // Takes a copy of the given items; none clears the list.
    void SetItems(plat::TListItems* items);
    plat::TListColumns* Columns() const { return m_listView->ColumnsObject(); }
    void SetColumns(plat::TListColumns* columns) { m_listView->SetColumns(columns); }
    // The captions of the list's columns; assigning makes one column per text.
    plat::TStringList* ColumnCaptions() const;
    void SetColumnCaptions(plat::TStringList* captions);
    bool ShowColumnHeader() const { return m_listView->ShowColumnHeaders(); }
    void SetShowColumnHeader(bool show) { m_listView->SetShowColumnHeaders(show); }
    bool HideSelection() const { return m_listView->HideSelection(); }
    void SetHideSelection(bool hide) { m_listView->SetHideSelection(hide); }
    bool ColumnsAutoSize() const { return m_listView->ColumnsAutoSize(); }
    void SetColumnsAutoSize(bool autoSize) { m_listView->SetColumnsAutoSize(autoSize); }

    // The range is in use in sp_Range, and in sp_UserChoice while checked.
    bool RangeInUse() const;
    // A click on a column of the list: sorts by it, a second click reverses.
    void ColumnClick(int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortDescending() const { return m_sortDescending; }
    // What leaving the panel does: trims, orders the range, raises OnExit.
    void LeavePanel();
    // Lays the parts out for the current style.
    void Arrange();

    void SetEnabled(bool enabled) override;
    void SetFocus() override;
    void WndProc(plat::TMessage& message) override;

    TOpenWinClickEvent OnOpenWinClick;
    plat::TNotifyEvent OnClearClick;
    TDeleteClickEvent OnDeleteClick;
    plat::TNotifyEvent OnTypeClick;
    TStyleChangingEvent OnStyleChanging;
    TStyleChangeEvent OnStyleChange;
    TListViewSelectItemEvent OnItemSelect;
    TListViewDataChangeEvent OnItemChange;
    TListViewDataChangingEvent OnItemChanging;

protected:
    void Resized() override;

private:
    void CreateParts();
    template <class T>
    T* Part(plat::TWinControl* parent, const char* name);
    TF2Button* LookupButton(plat::TWinControl* parent, const char* name);
    void WireParts();
    void ForwardMouse(plat::TControl* part, bool keepSender);
    plat::TPoint ToPanel(const plat::TControl* part, int x, int y) const;
    void ApplyVisibility(TSelectStyle style);
    void SwapSizes();
    void ArrangeFor(TSelectStyle style);
    void PlacePanels(plat::TPanel* front, plat::TPanel* back, int left, int top, int width, int height);
    void ArrangeRangeHorizontal();
    void ArrangeRangeVertical();
    void ArrangeList();
    void SizeCheckBox();
    int TextHeight(const std::string& text) const;
    int TextWidth(const std::string& text) const;
    void SetWords(std::unique_ptr<plat::TStringList>& stored, plat::TStringList* words, plat::TLabel* label);
    std::string Word(const plat::TStringList& words, int index) const;
    void ApplyHints();
    void LookupClick(plat::TObject* sender);
    void DeleteClick(plat::TObject* sender);
    void ClearClick(plat::TObject* sender);
    void CheckBoxClick(plat::TObject* sender);
    void PartExit(plat::TObject* sender);

    TOruCheckBox* m_choiceCheckBox = nullptr;
    plat::TPanel* m_rangePanel = nullptr;
    plat::TLabel* m_fromLabel = nullptr;
    TOruMaskEdit* m_fromEdit = nullptr;
    TF2Button* m_fromButton = nullptr;
    plat::TLabel* m_toLabel = nullptr;
    TOruMaskEdit* m_toEdit = nullptr;
    TF2Button* m_toButton = nullptr;
    plat::TPanel* m_listPanel = nullptr;
    TF2Button* m_listButton = nullptr;
    TGSpeedButton* m_deleteButton = nullptr;
    TGSpeedButton* m_clearButton = nullptr;
    TOruListView* m_listView = nullptr;

    TSelectStyle m_style = TSelectStyle::sp_Range;
    // True stands for the range, false for the list; ArrangeFor looks at it in sp_UserChoice
    // alone.
    bool m_userChoice = true;
    std::string m_hintWord;
    std::unique_ptr<plat::TStringList> m_beginWords;
    std::unique_ptr<plat::TStringList> m_finalWords;
    std::string m_editMask;
    TRangeRule m_rule;
    // Also a layout setting: when false, the edits of the range take over the width of the lookup
    // buttons. ArrangeList does not look at it and keeps room for the list button.
    bool m_canOpenWin = true;
    int m_glyphIndex = 8;
    bool m_useVertical = false;
    int m_otherWidth = 200;
    int m_otherHeight = 105;
    TCheckDuplicate m_checkDuplicate = TCheckDuplicate::cd_None;
    bool m_sortListBox = false;
    std::unique_ptr<plat::TStringList> m_childHints;
    // Mutable so that ColumnCaptions(), a const getter, can write to it when asked for the
    // captions.
    mutable std::unique_ptr<plat::TStringList> m_columnCaptions;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    // True while ArrangeFor runs. Resized() and ArrangeFor both test it, so a size change during a
    // layout does not start a second one inside the first.
    bool m_arranging = false;
};

} // namespace qvx

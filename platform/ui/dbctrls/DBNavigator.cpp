/*
 * Draws a row of buttons and turns clicks on them into dataset actions. A private data link
 * repaints the control when the dataset's state or position changes, and Paint asks ButtonEnabled
 * for each visible button's look. A click goes from MouseUp through ButtonAt and ButtonEnabled to
 * BtnClick. Painting and hit testing both take their geometry from ButtonRect, so what is drawn
 * and what reacts agree.
 */
#include "platform/ui/dbctrls/DBNavigator.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/ControlProps.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/dbctrls/DataBinding.h"

namespace plat {

namespace {

// Must equal the number of TNavigateBtn values. The hints, the faces and the names in
// NavigateBtnTypeInfo are listed in the order of that enumeration, because a button's value serves
// as the index; a new button needs an entry at the same place in each.
constexpr int kButtonCount = 10;

constexpr const char* kDefaultHints[kButtonCount] = {
    "First record", "Prior record", "Next record", "Last record",   "Insert record",
    "Delete record", "Edit record", "Post edit",   "Cancel edit",   "Refresh data",
};

// The pictures of the buttons, drawn as text.
constexpr const char* kFaces[kButtonCount] = {"|<", "<", ">", ">|", "+", "-", "^", "ok", "x", "@"};

TNavigateBtn ButtonOf(int index)
{
    return static_cast<TNavigateBtn>(index);
}

} // namespace

const TTypeInfo& NavigateBtnTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TNavigateBtn",
        {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"});
    return type;
}

const TTypeInfo& ButtonSetTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::SetOf("TButtonSet", NavigateBtnTypeInfo());
    return type;
}

// Repaints the buttons whenever the dataset's state or position changes.
class TDBNavigator::TNavDataLink : public TDataLink {
public:
    explicit TNavDataLink(TDBNavigator& navigator) : m_navigator(navigator) {}

protected:
    // The navigator keeps no copy of the dataset's state. Repainting is enough, as Paint works out
    // afresh which buttons are enabled.
    void ActiveChanged() override { m_navigator.Invalidate(); }
    void EditingChanged() override { m_navigator.Invalidate(); }
    void DataSetChanged() override { m_navigator.Invalidate(); }

private:
    TDBNavigator& m_navigator;
};

const TClassInfo& TDBNavigator::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        using C = TDBNavigator;
        TClassBuilder<C, TCustomControl> b("TDBNavigator");
        props::Appearance(b);
        // The defaults named here match what a new navigator holds: ConfirmDelete is true, and
        // VisibleButtons is (1 << 10) - 1 = 1023, one bit for each of the ten buttons. Change them
        // together with the constructor and the member initializer.
        b.Boolean("ConfirmDelete", &C::ConfirmDelete, &C::SetConfirmDelete, true)
            .Object("DataSource", &C::DataSource, &C::SetDataSource)
            .Object("Hints", &C::HintsObject, &C::SetHints)
            .Ordinal("VisibleButtons", &C::VisibleButtons, &C::SetVisibleButtons, ButtonSetTypeInfo(),
                     TButtonSet::FromInt((1 << kButtonCount) - 1))
            .Event("BeforeAction", &C::BeforeAction, "TNavClickEvent")
            .Event("OnClick", &C::OnClick, "TNavClickEvent");
        props::Focus(b, false);
        return b.Build();
    }();
    return info;
}

TDBNavigator::TDBNavigator(TComponent* owner)
    : TCustomControl(owner)
    , m_dataLink(std::make_unique<TNavDataLink>(*this))
    , m_hints(std::make_unique<TStringList>())
    , m_visibleButtons(TButtonSet::FromInt((1 << kButtonCount) - 1))
{
    SetBounds(0, 0, 241, 25);
    SetShowHint(true);
}

TDBNavigator::~TDBNavigator()
{
    // The link's callbacks reach back into the navigator, so it is detached from the source before
    // the members are destroyed.
    m_dataLink->SetDataSource(nullptr);
}

TDataLink* TDBNavigator::GetDataLink()
{
    return m_dataLink.get();
}

TDataSource* TDBNavigator::DataSource() const
{
    return m_dataLink->DataSource();
}

void TDBNavigator::SetDataSource(TDataSource* source)
{
    SetLinkDataSource(*m_dataLink, *this, source);
    Invalidate();
}

void TDBNavigator::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // Lets go of a data source that is being removed, so the link does not keep a pointer to it.
    if (operation == opRemove && component && component == DataSource())
        SetDataSource(nullptr);
}

void TDBNavigator::SetVisibleButtons(TButtonSet buttons)
{
    m_visibleButtons = buttons;
    Invalidate();
}

void TDBNavigator::SetHints(TStringList* hints)
{
    if (hints)
        m_hints->Assign(*hints);
}

std::string TDBNavigator::ButtonHint(TNavigateBtn button) const
{
    const int index = int(button);
    // Hints may have fewer lines than there are buttons, so the count is tested before the line is
    // read. With the lines "Top" and "", nbFirst shows "Top" while nbPrior and the rest keep the
    // built-in hints.
    if (index < m_hints->Count() && !m_hints->Strings(index).empty())
        return m_hints->Strings(index);
    return kDefaultHints[index];
}

bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const
{
    // With no active link, or with the control itself disabled, no button is enabled.
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    if (!dataSet || !Enabled())
        return false;
    const bool editing = m_dataLink->Editing();
    // Either a dataset that cannot be modified or a read-only link blocks the editing buttons;
    // moving and refreshing stay possible.
    const bool canModify = dataSet->CanModify() && !m_dataLink->ReadOnly();
    switch (button) {
    case TNavigateBtn::nbFirst:
    case TNavigateBtn::nbPrior: return !dataSet->Bof();
    case TNavigateBtn::nbNext:
    case TNavigateBtn::nbLast: return !dataSet->Eof();
    case TNavigateBtn::nbInsert: return canModify;
    case TNavigateBtn::nbDelete: return canModify && !dataSet->IsEmpty();
    case TNavigateBtn::nbEdit: return canModify && !editing;
    // Post and Cancel are the counterpart of Edit: on a writable dataset exactly one side is
    // enabled, depending on whether an edit is under way.
    case TNavigateBtn::nbPost:
    case TNavigateBtn::nbCancel: return canModify && editing;
    case TNavigateBtn::nbRefresh: return !editing;
    }
    return false;
}

int TDBNavigator::VisibleCount() const
{
    int count = 0;
    for (int i = 0; i < kButtonCount; ++i)
        count += m_visibleButtons.Contains(ButtonOf(i));
    return count;
}

TRect TDBNavigator::ButtonRect(TNavigateBtn button) const
{
    if (!m_visibleButtons.Contains(button))
        return {};
    // Visible buttons share the width evenly and close up over hidden ones. With a client width of
    // 241 and ten buttons each is 24 wide and one pixel is left over at the right. With nbPrior
    // hidden each is 26 wide, and nbNext moves to slot 1 at x = 26.
    const int width = ClientWidth() / std::max(VisibleCount(), 1);
    int slot = 0;
    for (int i = 0; i < int(button); ++i)
        slot += m_visibleButtons.Contains(ButtonOf(i));
    return Bounds(slot * width, 0, width, ClientHeight());
}

bool TDBNavigator::ButtonAt(int x, int y, TNavigateBtn& button) const
{
    // Hidden buttons have an empty rectangle and so are not hit. When nothing is hit, button is
    // left unset, so callers must look at the result first.
    for (int i = 0; i < kButtonCount; ++i)
        if (ButtonRect(ButtonOf(i)).Contains({x, y})) {
            button = ButtonOf(i);
            return true;
        }
    return false;
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    if (!dataSet)
        return;
    // BeforeAction runs ahead of the action, so an exception thrown by a handler stops it. The
    // enabled state is not tested here; MouseUp does that before calling.
    BeforeAction(this, button);
    switch (button) {
    case TNavigateBtn::nbFirst: dataSet->First(); break;
    case TNavigateBtn::nbPrior: dataSet->Prior(); break;
    case TNavigateBtn::nbNext: dataSet->Next(); break;
    case TNavigateBtn::nbLast: dataSet->Last(); break;
    case TNavigateBtn::nbInsert: dataSet->Insert(); break;
    case TNavigateBtn::nbDelete:
        // The question is asked only when ConfirmDelete is on; any answer but OK keeps the record.
        if (!m_confirmDelete || MessageDlg("Delete record?", TMsgDlgType::mtConfirmation, mbOKCancel, 0) == mrOk)
            dataSet->Delete();
        break;
    case TNavigateBtn::nbEdit: dataSet->Edit(); break;
    case TNavigateBtn::nbPost: dataSet->Post(); break;
    case TNavigateBtn::nbCancel: dataSet->Cancel(); break;
    case TNavigateBtn::nbRefresh: dataSet->Refresh(); break;
    }
    OnClick(this, button);
}

void TDBNavigator::MouseMove(TShiftState shift, int x, int y)
{
    TNavigateBtn button;
    if (ButtonAt(x, y, button))
        SetHint(ButtonHint(button));
    TCustomControl::MouseMove(shift, x, y);
}

void TDBNavigator::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The press is read before the base class handles the release, so the result does not depend
    // on what that handling does to it.
    const bool click = button == TMouseButton::mbLeft && MousePressed();
    TCustomControl::MouseUp(button, shift, x, y);
    TNavigateBtn pressed;
    if (click && ButtonAt(x, y, pressed) && ButtonEnabled(pressed))
        BtnClick(pressed);
}

void TDBNavigator::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    // The background is already filled; a clear brush lets the captions be drawn without painting
    // over the button faces.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    for (int i = 0; i < kButtonCount; ++i) {
        const TRect rect = ButtonRect(ButtonOf(i));
        // Zero width means a hidden button, or a control with fewer pixels than visible buttons.
        if (rect.Width() == 0)
            continue;
        ThemeState state;
        state.Enabled = ButtonEnabled(ButtonOf(i));
        if (canvas.Surface())
            canvas.Surface()->DrawThemed(ThemeElement::PushButton, rect, state);
        canvas.Font().SetColor(state.Enabled ? Font().Color() : clGrayText);
        TRect text = rect;
        canvas.DrawText(kFaces[i], text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

} // namespace plat

#pragma once

#include "platform/core/StringList.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataLinkOwner.h"
#include "platform/rtti/Ordinal.h"
#include "platform/ui/CustomControl.h"

#include <memory>
#include <string>

namespace plat {

class TDataSource;

enum class TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TButtonSet = TSet<TNavigateBtn>;
const TTypeInfo& NavigateBtnTypeInfo(); // "TNavigateBtn"
const TTypeInfo& ButtonSetTypeInfo(); // "TButtonSet"

using TNavClickEvent = TEvent<TObject*, TNavigateBtn>;

// A row of buttons that moves through and edits the dataset of its data
// source. Line i of Hints is the hint of button i (an empty or missing line
// keeps the built-in hint); the control shows the hint of the button under
// the mouse. A button the dataset's state does not allow is disabled.
class TDBNavigator : public TCustomControl, public IDataLinkOwner {
    PLAT_CLASS(TDBNavigator)

    explicit TDBNavigator(TComponent* owner);
    ~TDBNavigator() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TButtonSet VisibleButtons() const { return m_visibleButtons; }
    void SetVisibleButtons(TButtonSet buttons);
    TStringList& Hints() { return *m_hints; }
    TStringList* HintsObject() const { return m_hints.get(); }
    void SetHints(TStringList* hints);
    bool ConfirmDelete() const { return m_confirmDelete; }
    void SetConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    std::string ButtonHint(TNavigateBtn button) const;
    bool ButtonEnabled(TNavigateBtn button) const;
    // Where a visible button sits; empty for a hidden one.
    TRect ButtonRect(TNavigateBtn button) const;
    // Runs the button's action (BeforeAction, the action, OnClick).
    void BtnClick(TNavigateBtn button);

    TDataLink* GetDataLink() override;

    TNavClickEvent BeforeAction;
    TNavClickEvent OnClick;

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ClicksOnMouseUp() const override { return false; }

private:
    class TNavDataLink;
    int VisibleCount() const;
    bool ButtonAt(int x, int y, TNavigateBtn& button) const;

    std::unique_ptr<TNavDataLink> m_dataLink;
    std::unique_ptr<TStringList> m_hints;
    TButtonSet m_visibleButtons;
    bool m_confirmDelete = true;
};

} // namespace plat

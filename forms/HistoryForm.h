#pragma once

#include "forms/QVForm.h"
#include "platform/core/Variant.h"

#include <map>
#include <string>

namespace plat {
class TListView;
}

namespace qvx {

// Column name (upper case) -> its caption as a form shows it now.
using FieldCaptions = std::map<std::string, std::string>;

// The change history of a record: time, user, the changed field by its
// caption on the form, old and new value, newest first. Only the fields the
// form shows are listed; the audit fields change with every save and the
// time and user columns tell that already. Texts come from the language
// packages (TfrmHistory.Lng). It has no resource of its own and is never
// created by class name, so it stays out of the class registry.
class TfrmHistory : public TQVForm {
    PLAT_CLASS(TfrmHistory)

    explicit TfrmHistory(plat::TComponent* owner);

    // Fills the list from the rows of the server's "History" answer
    // ([UTC time, user, column, old, new, kind] each).
    void ShowEntries(const plat::Variant& rows, const FieldCaptions& captions);
    plat::TListView& List() const { return *m_list; }

    // Makes the controls; CreateHistoryForm calls it once the resources are read.
    void BuildControls();

private:
    plat::TListView* m_list = nullptr;
};

// The captions of the data-aware controls among form's components, by the
// field they show (accelerator marks left out).
FieldCaptions CaptionsOfFields(const plat::TComponent& form);

// A history window owned by owner, its controls made and its texts read.
TfrmHistory* CreateHistoryForm(plat::TComponent* owner);

// Asks the application server for the history of the records of provider
// and shows it modally over form.
void ShowRecordHistory(TQVForm& form, const plat::Variant& appServer, const std::string& provider);

// A time of the history ("2026-12-18T09:30:00.123456Z") in local time as
// "2026/12/18 17:30:00"; other text as it stands.
std::string LocalHistoryTime(const std::string& utc);

} // namespace qvx

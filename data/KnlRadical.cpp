/*
 * Turns negative FLAG values positive throughout a dataset and its nested datasets, and posts and
 * applies pending changes. The repair recurses through dataset fields and edits rows under
 * QuietDataSet, so the form's handlers and controls do not react to it.
 */
#include "data/KnlRadical.h"

#include "environment/AlertLogs.h"
#include "environment/LibRTTI.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/ObjectFields.h"

#include <cstdlib>
#include <string>

namespace qvx {

using namespace plat;

TDataSetEvents DetachDataSetEvents(TDataSet& dataSet)
{
    // The values are matched by position, so their order must follow the member order of
    // TDataSetEvents.
    TDataSetEvents saved{dataSet.AfterEdit,  dataSet.AfterInsert, dataSet.AfterOpen,    dataSet.AfterPost,
                         dataSet.BeforeEdit, dataSet.BeforeInsert, dataSet.BeforeOpen,  dataSet.BeforePost,
                         dataSet.BeforeScroll, dataSet.AfterScroll};
    AttachDataSetEvents(dataSet, TDataSetEvents{});
    return saved;
}

void AttachDataSetEvents(TDataSet& dataSet, const TDataSetEvents& events)
{
    dataSet.AfterEdit = events.AfterEdit;
    dataSet.AfterInsert = events.AfterInsert;
    dataSet.AfterOpen = events.AfterOpen;
    dataSet.AfterPost = events.AfterPost;
    dataSet.BeforeEdit = events.BeforeEdit;
    dataSet.BeforeInsert = events.BeforeInsert;
    dataSet.BeforeOpen = events.BeforeOpen;
    dataSet.BeforePost = events.BeforePost;
    dataSet.BeforeScroll = events.BeforeScroll;
    dataSet.AfterScroll = events.AfterScroll;
}

namespace {

// Controls disabled and the ten handlers detached for as long as it lives,
// so that an error on the way puts both back.
class QuietDataSet {
public:
    explicit QuietDataSet(TDataSet& dataSet)
        : m_dataSet(dataSet)
    {
        m_dataSet.DisableControls();
        m_events = DetachDataSetEvents(m_dataSet);
    }
    ~QuietDataSet()
    {
        // Restores in the reverse order of the constructor, so the handlers are back before the
        // controls are enabled.
        AttachDataSetEvents(m_dataSet, m_events);
        m_dataSet.EnableControls();
    }
    // A copy would put the handlers back and enable the controls a second time.
    QuietDataSet(const QuietDataSet&) = delete;
    QuietDataSet& operator=(const QuietDataSet&) = delete;

private:
    TDataSet& m_dataSet;
    TDataSetEvents m_events;
};

void RestoreNestedFlagSigns(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        if (auto* field = dynamic_cast<TDataSetField*>(dataSet.Fields(i)))
            RestoreFlagSigns(field->NestedDataSet(), true);
}

void RepairFlag(TDataSet& dataSet, TField& flag)
{
    // Null counts as 0 and is left alone, so only negative rows are edited; -3 becomes "3".
    const double value = flag.IsNull() ? 0 : flag.AsFloat();
    if (value >= 0)
        return;
    dataSet.Edit();
    AssignFieldText(&flag, std::to_string(std::llabs(static_cast<long long>(value))), true);
    dataSet.Post();
}

} // namespace

void RestoreFlagSigns(TDataSet* dataSet, bool nested)
{
    if (!dataSet || !dataSet->Active())
        return;
    TField* flag = dataSet->FindField("FLAG");
    if (!flag)
        return;
    // A nested dataset has all its rows walked, while a top-level one has only its current row
    // repaired.
    if (nested && dataSet->DataSetField()) {
        QuietDataSet quiet(*dataSet);
        // The walk goes from the last row to the first and leaves the cursor there. Each row's
        // nested datasets are repaired before its own flag.
        dataSet->Last();
        while (!dataSet->Bof()) {
            RestoreNestedFlagSigns(*dataSet);
            RepairFlag(*dataSet, *flag);
            dataSet->Prior();
        }
        return;
    }
    RestoreNestedFlagSigns(*dataSet);
    // Testing first avoids detaching handlers and disabling controls when there is nothing to
    // repair.
    if (!flag->IsNull() && flag->AsFloat() < 0) {
        QuietDataSet quiet(*dataSet);
        RepairFlag(*dataSet, *flag);
    }
}

bool ApplyDataSet(TDataSet* dataSet)
{
    if (!dataSet)
        return false;
    // An open edit must be posted first, or its changes would not be among the updates applied
    // below.
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
        dataSet->Post();
    auto* clientDataSet = dynamic_cast<TClientDataSet*>(dataSet);
    // Other kinds of dataset have no cached updates to send, so posting is enough.
    if (!clientDataSet)
        return true;
    try {
        // The argument 0 tolerates no errors, and the call returns the number of errors, so true
        // means that none occurred.
        return clientDataSet->ApplyUpdates(0) == 0;
    } catch (const std::exception& e) {
        // The error is logged and passed on, so callers must expect an exception as well as false.
        AlertLog("Class knlRadical-311", e.what(), "D");
        throw;
    }
}

} // namespace qvx

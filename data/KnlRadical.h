#pragma once

#include "platform/db/DataSet.h"

namespace qvx {

// The ten handlers a FLAG repair must not trigger: the dataset's own
// stamping and checks hang on them.
struct TDataSetEvents {
    plat::TDataSetNotifyEvent AfterEdit, AfterInsert, AfterOpen, AfterPost;
    plat::TDataSetNotifyEvent BeforeEdit, BeforeInsert, BeforeOpen, BeforePost;
    plat::TDataSetNotifyEvent BeforeScroll, AfterScroll;
};

// Saves and clears the ten handlers.
TDataSetEvents DetachDataSetEvents(plat::TDataSet& dataSet);
void AttachDataSetEvents(plat::TDataSet& dataSet, const TDataSetEvents& events);

// Turns negative FLAG values (records marked by the once-per-session
// stamping) positive: every record of a detail set when nested, else the
// current record only, and the detail sets of each record first.
void RestoreFlagSigns(plat::TDataSet* dataSet, bool nested);

// Posts a pending edit and applies the changes of a client dataset allowing
// no error; an apply that raises is written to the alert log
// "Class knlRadical-311" and propagates. True when no row was refused.
bool ApplyDataSet(plat::TDataSet* dataSet);

} // namespace qvx

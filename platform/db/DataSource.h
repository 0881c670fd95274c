#pragma once

#include "platform/classes/Component.h"
#include "platform/db/DbTypes.h"
#include "platform/rtti/Method.h"

#include <vector>

namespace plat {

class TDataLink;
class TDataSet;
class TField;

// Sender, Field (the changed field, or none when the record changed as a whole).
using TDataChangeEvent = TEvent<TObject*, TField*>;

// Connects data links (the controls) to one dataset and passes the
// dataset's news on to them.
class TDataSource : public TComponent {
    PLAT_CLASS(TDataSource)
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    // Typing into a control puts a browsing dataset into edit state.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool value) { m_autoEdit = value; }
    // A disabled source shows its links an inactive dataset.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // The dataset's state; dsInactive without an open dataset or when disabled.
    TDataSetState State() const;
    // Edit when AutoEdit is on and the dataset is browsing.
    void Edit();

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);
    void DataEvent(TDataEvent event, TField* info);

private:
    void NotifyLinks(TDataEvent event, TField* info);

    TDataSet* m_dataSet = nullptr;
    bool m_autoEdit = true;
    bool m_enabled = true;
    TDataSetState m_lastState = dsInactive;
    std::vector<TDataLink*> m_links;
};

} // namespace plat

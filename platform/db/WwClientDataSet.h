#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"

namespace plat {

// The client dataset and data source classes that the framework's data
// modules name in their resources.
class TwwClientDataSet : public TClientDataSet {
    PLAT_CLASS(TwwClientDataSet)
public:
    explicit TwwClientDataSet(TComponent* owner);

    // Whether the edit controls bound to this dataset check typed text
    // against their field's EditMask before writing it; the controls read it.
    bool ValidateWithMask() const { return m_validateWithMask; }
    void SetValidateWithMask(bool value) { m_validateWithMask = value; }

private:
    bool m_validateWithMask = false;
};

class TwwDataSource : public TDataSource {
    PLAT_CLASS(TwwDataSource)
public:
    explicit TwwDataSource(TComponent* owner);
};

} // namespace plat

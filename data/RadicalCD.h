#pragma once

#include "data/DataModule.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <functional>
#include <string>

namespace plat {
class TDataSet;
class TField;
class TSimpleObjectBroker;
class TSocketConnection;
class TwwClientDataSet;
} // namespace plat

namespace qvx {

class IDataForm;
class TBrokers;

// The base of every program's data module: the connection to the
// application server (MIDAS) and to the lookup server (scLookUpData), the
// login, the stamping of audit fields and the saving of client datasets.
// Its owner is the program form, reached through IDataForm.
class TdmRadical : public TDataModule {
    PLAT_CLASS(TdmRadical)
public:
    explicit TdmRadical(plat::TComponent* owner);
    ~TdmRadical() override;

    int DateKind = 0;
    std::string DateSeparator;
    bool ConnectOption = false;
    std::string StampTime;
    plat::Variant AppServer;
    plat::TField* BarCodeModeField = nullptr;
    TBrokers* Broker = nullptr;
    // The clock StampTime is taken from when a record is stamped.
    std::function<plat::TDateTime()> StampClock;

    // The components of the resource; raise plat::Exception when it did not make them.
    plat::TSimpleObjectBroker& SOB() const;
    plat::TSocketConnection& MIDAS() const;
    plat::TwwClientDataSet& cdsSaveCondition() const;
#ifndef QVX_LINE7
    plat::TSocketConnection& scLookUpData() const;
#endif

    virtual void AfterNewRecordStamped() {}
    virtual void StampAuditFieldsOnce(plat::TDataSet* dataSet);
    virtual bool IsServerLocal() = 0;

    virtual void AfterConnect() {}
    // Reads the first server of the client configuration, connects MIDAS
    // (in process for exactly 127.0.0.1) and logs in; true when the server
    // accepted the login. The session data reach the broker in any case.
    virtual bool ConnectServer();
#ifndef QVX_LINE7
    virtual bool ConnectLookupServer();
#endif
    virtual bool SaveDataSet(plat::TDataSet* dataSet);
    virtual void OpenNestedDataSets();

    void StampAuditFields(plat::TDataSet* dataSet);
    void LocalizeFields();

    // Published handlers.
    void DataModuleCreate(plat::TObject* sender);
    void DataModuleDestroy(plat::TObject* sender);
    void DOGetText(plat::TField* sender, std::string& text, bool displayText);
    void DOSetText(plat::TField* sender, const std::string& text);

protected:
    IDataForm* Form() const;
    TBrokers& RequireBroker() const;
    plat::Variant ConvertValue(const plat::Variant& value) const;
    plat::Variant ConvertValueBack(const plat::Variant& value) const;

private:
    void TakeStampTime();
    void StampInsert(plat::TDataSet& dataSet, const std::string& flag);
    void StampEdit(plat::TDataSet& dataSet, const std::string& flag);
};

} // namespace qvx

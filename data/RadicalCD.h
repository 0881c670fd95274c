#pragma once

#include "data/DataModule.h"
#include "data/FieldHandlerContext.h"
#include "data/FieldHandlerList.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <functional>
#include <memory>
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
class TFieldHandlers;

// The base of every program's data module: the connection to the
// application server (MIDAS) and to the lookup server (scLookUpData), the
// login, the stamping of audit fields and the saving of client datasets.
// Its owner is the program form, reached through IDataForm. It is the
// context of the field handlers it publishes (RadicalHandlers.cpp).
class TdmRadical : public TDataModule, public IFieldHandlerContext {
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

    // The field handlers, published under their own names.
#define QVX_GET(name) void name(plat::TField* sender, std::string& text, bool displayText);
#define QVX_SET(name) void name(plat::TField* sender, const std::string& text);
#define QVX_VALIDATE(name) void name(plat::TField* sender);
    QVX_FIELD_HANDLERS(QVX_GET, QVX_SET, QVX_VALIDATE)
#undef QVX_GET
#undef QVX_SET
#undef QVX_VALIDATE
    // Code handlers that derived data modules call from their own set-text handlers.
    void ProviderFieldSetText(plat::TField* sender, const std::string& text, const std::string& windowNo);
    void CostFieldSetText(plat::TField* sender, const std::string& text, const std::string& table,
                          const std::string& windowNo, const plat::Variant& keys);
    void BarCodeFieldSetText(plat::TField* sender, const std::string& text, const std::string& table,
                             const std::string& windowNo, const plat::Variant& keys);
    // Edit masks and number formats of the field kinds.
    std::string TimeFieldEditMask() const;
    std::string DayFieldEditMask() const;
    std::string MonthFieldEditMask() const;
    std::string DateFieldEditMask() const;
    std::string MDFieldEditMask() const;
    std::string YMFieldEditMask() const;
    std::string YearFieldEditMask() const;
    std::string PercentFieldEditMask() const;
    std::string SecondFieldEditMask() const;
    static void NumberFieldDisplayFormat(int decimals, std::string& format);
    static void NumberFieldEditFormat(std::string& format);

    // The field handlers' context.
    int GetDateKind() const override { return DateKind; }
    std::string GetDateSeparator() const override { return DateSeparator; }
    std::string GetSysInfo(const std::string& name) const override;
    plat::TField* GetBarCodeModeField() const override { return BarCodeModeField; }
    // The form's conversions; unchanged without a form.
    plat::Variant ConvertValue(const plat::Variant& value) const override;
    plat::Variant ConvertValueBack(const plat::Variant& value) const override;
    void ShowCodedMessage(const std::string& type, const std::string& code) override;
    plat::Variant LookupData(const std::string& table, const std::string& windowNo, const plat::Variant& keys,
                             const std::string& text, bool option3, bool option9, std::intptr_t handle,
                             const std::string& text11, const std::string& text12,
                             const std::string& text13) override;

protected:
    IDataForm* Form() const;
    TBrokers& RequireBroker() const;

private:
    void TakeStampTime();
    void StampInsert(plat::TDataSet& dataSet, const std::string& flag);
    void StampEdit(plat::TDataSet& dataSet, const std::string& flag);

    std::unique_ptr<TFieldHandlers> m_handlers;
};

} // namespace qvx

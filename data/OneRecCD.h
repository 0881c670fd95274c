#pragma once

#include "data/RadicalCD.h"
#include "platform/db/DbTypes.h"

#include <array>
#include <string>

namespace plat {
struct TRecordDeclaration;
class TClientDataSet;
class EReconcileError;
class TwwDataSource;
} // namespace plat

namespace qvx {

// The data module of programs that edit one record at a time: the main
// client dataset cdsMain and its data source dsMain, stamping while the
// record is inserted or edited, the form's record check before a post, the
// handling of rows the server refused, and table-driven rounding of number
// fields.
class TdmOneRec : public TdmRadical {
    PLAT_CLASS(TdmOneRec)
public:
    explicit TdmOneRec(plat::TComponent* owner);

    static constexpr int kNumberGroups = 11;
    // Per group: "DataSetName:Field1,Field2;OtherSet:Field3".
    std::array<std::string, kNumberGroups> NumberFieldLists;
    std::array<int, kNumberGroups> NumberFieldDecimals{};

    plat::TwwClientDataSet& cdsMain() const;
    plat::TwwDataSource& dsMain() const;
    // The declared record cdsMain holds: once the resources are read,
    // cdsMain takes its provider name and its fields from it (unless the
    // resource lists fields). None for a module that declares no record.
    virtual const plat::TRecordDeclaration* Declaration() const { return nullptr; }

    // Exactly when MIDAS is addressed as 127.0.0.1.
    bool IsServerLocal() override;
    // Groups 0 to 4 round to 0 to 4 decimals; every listed field without a
    // set-text handler of its own gets NumberFieldSetText.
    void AttachNumberFieldHandlers();

    // Published handlers.
    void cdsMainNewRecord(plat::TDataSet* dataSet);
    void cdsMainReconcileError(plat::TClientDataSet* dataSet, plat::EReconcileError& error,
                               plat::TUpdateKind updateKind, plat::TReconcileAction& action);
    void cdsMainBeforePost(plat::TDataSet* dataSet);
    void cdsMainAfterEdit(plat::TDataSet* dataSet);
    void NumberFieldSetText(plat::TField* sender, const std::string& text);

protected:
    void Loaded() override;

private:
    int NumberGroupOf(const plat::TField& field) const;
};

} // namespace qvx

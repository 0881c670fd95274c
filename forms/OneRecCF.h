#pragma once

#include "forms/RadicalCF.h"

#include <memory>
#include <string>

namespace plat {
class TDataSet;
class TStringList;
class TWinControl;
} // namespace plat

namespace qvx {

class TdmOneRec;

// The base of program forms that show and edit the one record of their data
// module's cdsMain: it fetches the record at every show, lets it be edited
// only with the user's modify right and the host's modify flag, restricts
// field groups by rights, checks required fields before a post, moves
// through the input pages with Enter, and frees itself when closed.
//
// Field lists ("cdsMain:MB001,MB002;cdsOther:XY001") are filled by the
// program form in its creation handler.
class TfrmOneRec : public TfrmRadical {
    PLAT_CLASS(TfrmOneRec)

    explicit TfrmOneRec(plat::TComponent* owner);
    ~TfrmOneRec() override;

    std::string RequiredFields;
    std::string FieldGroup1;
    std::string FieldGroup2;
    std::string Sys024Fields;
    bool Right36 = false;
    bool Right37 = false;
    bool MayModify = false;
    bool RecordRight2 = false;
    bool RecordRight3 = false;
    bool RecordRight4 = false;
    bool Right42 = false;
    bool Right32 = false;
    bool Right34 = false;
    bool Right33 = false;
    bool Right35 = false;
    plat::TWinControl* LastControl = nullptr;
    std::unique_ptr<plat::TStringList> LastControlNames;
    bool RecordReady = true;

    void ProgramHook() override { TfrmRadical::ProgramHook(); }
    void AfterStart() override;
    void LoadRights() override;
    virtual bool ConfirmCancel();
    virtual bool SaveRecord();
    bool CheckRequiredFields(plat::TDataSet* dataSet) override;

    // The data module as the single-record module it must be; none when the
    // form has no data module.
    TdmOneRec* OneRecModule() const;

    // Published handlers.
    void FormCreate(plat::TObject* sender);
    void FormDestroy(plat::TObject* sender);
    void FormShow(plat::TObject* sender);
    void FormKeyPress(plat::TObject* sender, char& key);
    // F9 opens the record's change history; other keys as the program form.
    void FormKeyDown(plat::TObject* sender, std::uint16_t& key, plat::TShiftState shift);
    void FormClose(plat::TObject* sender, plat::TCloseAction& action);
    void FormActivate(plat::TObject* sender);
    void FormPaint(plat::TObject* sender);
    void btnOKClick(plat::TObject* sender);
    void btnCancelClick(plat::TObject* sender);

private:
    void OpenRecord();
    void DecideRecordRights();
    void SetOwnRecordRights();
    void ColorRequiredFields();
    void RestrictFields(const std::string& fieldList, bool readOnly);
};

} // namespace qvx

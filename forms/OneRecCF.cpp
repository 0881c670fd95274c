/*
 * Runs a form that edits exactly one record. Creation collects the last controls of the input
 * pages, the start colours required fields and restricts others, and each show reopens the data
 * set, works out the user's rights and enters edit state if they allow it. OK and Cancel leave
 * through SaveRecord and ConfirmCancel, which can keep the form open. RecordReady carries a failed
 * opening from OpenRecord to FormPaint, which then closes the form. Handlers that extend a base
 * handler call it explicitly.
 */
#include "forms/OneRecCF.h"

#include "controls/LastControls.h"
#include "data/Brokers.h"
#include "data/OneRecCD.h"
#include "environment/LibRTTI.h"
#include "forms/HistoryForm.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/core/StringList.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/dbctrls/DBCheckBox.h"
#include "platform/ui/dbctrls/DBRadioGroup.h"

#include "controls/FDbChkBox.h"
#include "data/FieldList.h"

#include <vector>

namespace qvx {

using namespace plat;

namespace {

constexpr TColor kRequiredColor = RGB(255, 255, 175);
constexpr TColor kRequiredChoiceColor = RGB(0, 200, 200);

// Choice controls keep their own look; a light background would hide their state.
bool IsChoiceControl(const TComponent* component)
{
    return dynamic_cast<const TComboBox*>(component) || dynamic_cast<const TDBRadioGroup*>(component)
        || dynamic_cast<const TDBCheckBox*>(component) || dynamic_cast<const TFDbCheckBox*>(component);
}

// Used for the parent of the active control, since the focus can be on a button inside the group.
bool IsRadioGroup(const TWinControl* control)
{
    return dynamic_cast<const TRadioGroup*>(control) != nullptr;
}

} // namespace

const TClassInfo& TfrmOneRec::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TfrmOneRec, TfrmRadical>("TfrmOneRec")
                                        .Method<&TfrmOneRec::FormCreate>("FormCreate")
                                        .Method<&TfrmOneRec::FormDestroy>("FormDestroy")
                                        .Method<&TfrmOneRec::FormShow>("FormShow")
                                        .Method<&TfrmOneRec::FormKeyPress>("FormKeyPress")
                                        .Method<&TfrmOneRec::FormKeyDown>("FormKeyDown")
                                        .Method<&TfrmOneRec::btnOKClick>("btnOKClick")
                                        .Method<&TfrmOneRec::btnCancelClick>("btnCancelClick")
                                        .Method<&TfrmOneRec::FormClose>("FormClose")
                                        .Method<&TfrmOneRec::FormActivate>("FormActivate")
                                        .Method<&TfrmOneRec::FormPaint>("FormPaint")
                                        .Build();
    return info;
}

TfrmOneRec::TfrmOneRec(TComponent* owner)
    : TfrmRadical(owner)
{
}

// Defined here because the header only declares TStringList, and the unique_ptr needs the complete
// type to delete it.
TfrmOneRec::~TfrmOneRec() = default;

// Gives null for a missing module and for one of another class. OpenRecord and DecideRecordRights
// use the result unchecked, so they may run only after FormShow has found a module.
TdmOneRec* TfrmOneRec::OneRecModule() const
{
    return dynamic_cast<TdmOneRec*>(DataModule);
}

void TfrmOneRec::FormCreate(TObject* sender)
{
    TfrmRadical::FormCreate(sender);
    // Made before the pages are looked for, so that the list exists, if empty, on a form without
    // PageCtrl; FormKeyPress uses it without a check.
    LastControlNames = std::make_unique<TStringList>();
    auto* pages = dynamic_cast<TPageControl*>(FindComponent("PageCtrl"));
    if (pages) {
        pages->SetActivePageIndex(0);
        CollectLastControls(*pages, *LastControlNames, LastControl);
    }
    if (TdmOneRec* module = OneRecModule())
        RebindDataSource(&module->dsMain());
}

void TfrmOneRec::LoadRights()
{
    TdmOneRec* module = OneRecModule();
    if (!module)
        return;
    TfrmRadical::LoadRights();
    module->DateKind = DateKind;
    module->DateSeparator = DateSeparator;
    module->AttachNumberFieldHandlers();
    // The server goes into the third panel, index 2, so a status bar with fewer than three panels
    // is left alone.
    if (auto* status = dynamic_cast<TStatusBar*>(FindComponent("Status")); status && status->Panels().Count() > 2)
        status->Panels().Items(2)->SetText(module->MIDAS().Address() + " - " + IntToStr(module->MIDAS().Port()));
}

void TfrmOneRec::AfterStart()
{
    TfrmRadical::AfterStart();
    // Colouring comes before restricting, so a required field that is also restricted ends with
    // the form's colour, not the required one.
    ColorRequiredFields();
    // Right 34 is tested first and wins over 32. With 34 the group is read-only; with 32 alone it
    // stays as it is; with neither it is hidden. Rights 35 and 33 do the same for the second
    // group.
    if (HasRight(34))
        RestrictFields(FieldGroup1, true);
    else if (!HasRight(32))
        RestrictFields(FieldGroup1, false);
    if (HasRight(35))
        RestrictFields(FieldGroup2, true);
    else if (!HasRight(33))
        RestrictFields(FieldGroup2, false);
    // Any other answer than "2", an empty one included, hides these fields.
    if (Broker->GetSysInfo("SYS024") != "2")
        RestrictFields(Sys024Fields, false);
}

void TfrmOneRec::ColorRequiredFields()
{
    TdmOneRec* module = OneRecModule();
    if (!module)
        return;
    // RequiredFields is looked up by the data set's component name, the same key that
    // CheckRequiredFields uses, so the coloured fields and the checked ones come from one list.
    const auto entries = ParseFieldList(RequiredFields);
    const TFieldListEntry* entry = FindFieldListEntry(entries, module->cdsMain().Name());
    if (!entry)
        return;
    for (const std::string& fieldName : entry->FieldNames) {
        if (fieldName.empty())
            return;
        for (int i = 0; i < ComponentCount(); ++i) {
            TComponent* component = Components(i);
            if (!SameText(GetStrPropByName(component, "DataField"), fieldName))
                continue;
            SetOrdPropByName(component, "Color", IsChoiceControl(component) ? kRequiredChoiceColor : kRequiredColor);
        }
    }
}

// Makes the listed fields read-only or hides them, then disables the controls bound to them and
// gives them the form's colour. Data sets and fields that are not found are skipped. With
// "cdsMain:MB001,MB002" and readOnly false, both fields become invisible and their controls lose
// the binding. Nothing here undoes a restriction.
void TfrmOneRec::RestrictFields(const std::string& fieldList, bool readOnly)
{
    if (!DataModule)
        return;
    for (const TFieldListEntry& entry : ParseFieldList(fieldList)) {
        auto* dataSet = dynamic_cast<TDataSet*>(DataModule->FindComponent(entry.DataSetName));
        if (!dataSet)
            continue;
        for (const std::string& fieldName : entry.FieldNames) {
            TField* field = fieldName.empty() ? nullptr : dataSet->FindField(fieldName);
            if (!field)
                continue;
            if (readOnly)
                field->SetReadOnly(true);
            else
                field->SetVisible(false);
            for (int i = 0; i < ComponentCount(); ++i) {
                TComponent* component = Components(i);
                if (!SameText(GetStrPropByName(component, "DataField"), field->FieldName()))
                    continue;
                // Without its field name the control no longer shows the value of the hidden
                // field.
                if (!readOnly)
                    SetStrPropByName(component, "DataField", "");
                SetOrdPropByName(component, "Enabled", 0);
                SetOrdPropByName(component, "Color", Color());
            }
        }
    }
}

void TfrmOneRec::FormShow(TObject* sender)
{
    TfrmRadical::FormShow(sender);
    // Set again at each show, so that a failed opening before does not make FormPaint close the
    // form now.
    RecordReady = true;
    TdmOneRec* module = OneRecModule();
    try {
        if (module) {
            // The data set is closed first so that OpenRecord fetches the record anew instead of
            // showing the one from the last show.
            module->cdsMain().Close();
            module->cdsMain().DataRequest(Variant::ArrayOf({Variant(""), Variant("")}));
        }
        Right36 = HasRight(36);
        Right37 = HasRight(37);
        Right42 = HasRight(42);
        Right32 = HasRight(32);
        Right34 = HasRight(34);
        Right33 = HasRight(33);
        Right35 = HasRight(35);
        // Without right 31 the creator of a record does not matter and the rights are fixed here.
        // With it they depend on the record, so DecideRecordRights sets them once it is open.
        if (!HasRight(31))
            SetOwnRecordRights();
        // Must follow the rights above, because OpenRecord decides by MayModify whether to edit.
        if (module)
            OpenRecord();
    } catch (const EAbort&) {
        // EAbort is a silent stop and goes on to the caller; its handler must stand before the
        // general one, which would otherwise report it as an error.
        throw;
    } catch (const std::exception&) {
        Broker->ShowCodedMessage("W", "000001", {""}, false);
    }
}

// These are the numbers that DecideRecordRights uses for a record the user created.
void TfrmOneRec::SetOwnRecordRights()
{
    MayModify = HasRight(38);
    RecordRight2 = HasRight(39);
    RecordRight3 = HasRight(40);
    RecordRight4 = HasRight(41);
}

// Accepts exactly one record; none or several give a message, a read-only data set and a request
// to close.
void TfrmOneRec::OpenRecord()
{
    TwwClientDataSet& cds = OneRecModule()->cdsMain();
    try {
        cds.Open();
        const int count = cds.RecordCount();
        if (count == 0) {
            Broker->ShowCodedMessage("E", "100313");
            Close();
            cds.SetReadOnly(true);
            RecordReady = false;
        } else if (count == 1) {
            DecideRecordRights();
            // Editing needs both the user's right and bit 1 of the host's flags: 511 has it, 509
            // does not. Otherwise the record stays in browse state and the pages are disabled.
            if (MayModify && (HostRights & 2) != 0) {
                cds.Edit();
            } else if (auto* pages = dynamic_cast<TPageControl*>(FindComponent("PageCtrl"))) {
                for (int i = 0; i < pages->PageCount(); ++i)
                    pages->Pages(i)->SetEnabled(false);
            }
        } else {
            Broker->ShowCodedMessage("E", "100314");
            cds.SetReadOnly(true);
            Close();
            RecordReady = false;
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        MessageBox(error.what(), "Error!!", MB_OK | MB_ICONERROR);
    }
}

// Picks one of three blocks of four consecutive rights by who created the record: 38 to 41 for the
// user's own or one without a creator, 47 to 50 for one of a group in GroupList, 54 to 57 for the
// rest.
void TfrmOneRec::DecideRecordRights()
{
    if (!HasRight(31))
        return;
    TwwClientDataSet& cds = OneRecModule()->cdsMain();
    const TField* creatorField = cds.FindField("CREATOR");
    const TField* groupField = cds.FindField("USR_GROUP");
    const std::string creator = creatorField ? creatorField->AsString() : std::string();
    const std::string group = groupField ? groupField->AsString() : std::string();
    int first = 54;
    if (creator == Broker->UserID || creator.empty())
        first = 38;
    else if (GroupList.find("'" + group + "'") != std::string::npos
             || GroupList.find("\"" + group + "\"") != std::string::npos)
        first = 47;
    MayModify = HasRight(first);
    RecordRight2 = HasRight(first + 1);
    RecordRight3 = HasRight(first + 2);
    RecordRight4 = HasRight(first + 3);
}

void TfrmOneRec::FormKeyPress(TObject*, char& key)
{
    TWinControl* control = ActiveControl();
    TdmOneRec* module = OneRecModule();
    if (!control || key != '\r' || !module || module->cdsMain().State() == dsBrowse)
        return;
    // Clearing the key keeps the control from handling Enter as well.
    key = 0;
    const bool isLast = LastControlNames->IndexOf(control->Name()) >= 0
        || (IsRadioGroup(control->Parent()) && LastControlNames->IndexOf(control->Parent()->Name()) >= 0);
    auto* pages = dynamic_cast<TPageControl*>(FindComponent("PageCtrl"));
    // Enter turns the page only from a last control and only if another page follows: of three
    // pages, 0 and 1 move on, while on page 2 the focus goes to the next control.
    if (isLast && pages && pages->ActivePageIndex() < pages->PageCount() - 1)
        pages->SelectNextPage(true);
    else
        SelectNext(control, true, true);
}

bool TfrmOneRec::SaveRecord()
{
    TdmOneRec* module = OneRecModule();
    if (!module)
        return false;
    TwwClientDataSet& cds = module->cdsMain();
    // Post stands outside the try, so an exception it raises, such as the abort of a
    // required-field check, reaches the caller without the message below.
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    try {
        return module->SaveDataSet(&cds);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        Broker->ShowCodedMessage("E", "000008");
        return false;
    }
}

// Returns true when the form may close. The question is asked only for a modified record; any
// answer but OK keeps the form open and the changes untouched.
bool TfrmOneRec::ConfirmCancel()
{
    TdmOneRec* module = OneRecModule();
    if (!module || !module->cdsMain().Active())
        return true;
    TwwClientDataSet& cds = module->cdsMain();
    if (cds.Modified() && Broker->ShowCodedMessage("C", "000002") != mrOk)
        return false;
    // Cancel drops the edit in progress, then CancelUpdates drops the changes already posted to
    // the local change log.
    cds.Cancel();
    cds.CancelUpdates();
    return true;
}

// Never returns false: the first empty required field gets a message and the focus, and Abort then
// stops the caller's post. Read-only fields are passed over, and so are fields that are not plain
// data fields.
bool TfrmOneRec::CheckRequiredFields(TDataSet* dataSet)
{
    if (!dataSet)
        return true;
    const auto entries = ParseFieldList(RequiredFields);
    const TFieldListEntry* entry = FindFieldListEntry(entries, dataSet->Name());
    if (!entry)
        return true;
    for (const std::string& fieldName : entry->FieldNames) {
        TField* field = fieldName.empty() ? nullptr : dataSet->FindField(fieldName);
        if (!field || field->ReadOnly() || field->FieldKind() != fkData || !field->AsString().empty())
            continue;
        Broker->ShowCodedMessage("E", "000003", {field->DisplayLabel()});
        field->FocusControl();
        Abort();
    }
    return true;
}

void TfrmOneRec::FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift)
{
    TdmOneRec* module = OneRecModule();
    if (key != VK_F9 || !module) {
        TfrmRadical::FormKeyDown(sender, key, shift);
        return;
    }
    // Cleared so that F9 is not handled again after the history window closes.
    key = 0;
    ShowRecordHistory(*this, module->MIDAS().AppServer(), module->cdsMain().ProviderName());
}

void TfrmOneRec::btnOKClick(TObject*)
{
    // On false the form stays open with its data, so the user can correct the record and try
    // again.
    if (!SaveRecord())
        return;
    SetModalResult(mrOk);
    // A modal loop ends on the result itself; closing it would turn it into Cancel.
    if (!Modal())
        Close();
}

void TfrmOneRec::btnCancelClick(TObject*)
{
    if (!ConfirmCancel())
        return;
    SetModalResult(mrCancel);
    if (!Modal())
        Close();
}

void TfrmOneRec::FormPaint(TObject* sender)
{
    TfrmRadical::FormPaint(sender);
    if (!RecordReady)
        Close();
}

void TfrmOneRec::FormClose(TObject* sender, TCloseAction& action)
{
    TfrmRadical::FormClose(sender, action);
    // Set after the base handler, so that whatever action it chose is replaced and the form is
    // freed on closing.
    action = TCloseAction::caFree;
}

void TfrmOneRec::FormActivate(TObject*) {}

void TfrmOneRec::FormDestroy(TObject* sender)
{
    TfrmRadical::FormDestroy(sender);
    LastControlNames.reset();
}

} // namespace qvx

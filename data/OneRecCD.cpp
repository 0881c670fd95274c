/*
 * Carries one record through its editing, from the creation of its fields to the handling of a
 * refused update. Once the module is loaded, the events of the main dataset drive the work: they
 * stamp the record, have the owning form check it before the post, and report server errors.
 * Number rounding runs beside this: the field lists must be filled and the fields must exist
 * before the handlers are attached, and each entry then looks up its group to find the decimals.
 */
#include "data/OneRecCD.h"

#include "data/DataForm.h"
#include "data/DeclaredFields.h"
#include "data/FieldList.h"
#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "environment/LibRTTI.h"
#include "environment/QvxUtils.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/NumericFields.h"
#include "platform/db/RecordDeclaration.h"
#include "platform/db/ReconcileError.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassBuilder.h"

#include <vector>

namespace qvx {

using namespace plat;

namespace {

// The formats of a rounded number field (the field handlers' number formats
// for zero decimals).
constexpr const char* kNumberDisplayFormat = "#,##0.#######";
constexpr const char* kNumberEditFormat = "##0.#######";


} // namespace

// The strings are the names the handlers are published under, so a resource that refers to a
// handler depends on the string and not on the C++ name. The static reference makes the
// registration run once.
const TClassInfo& TdmOneRec::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TdmOneRec, TdmRadical>("TdmOneRec")
                                        .Method<&TdmOneRec::cdsMainNewRecord>("cdsMainNewRecord")
                                        .Method<&TdmOneRec::cdsMainReconcileError>("cdsMainReconcileError")
                                        .Method<&TdmOneRec::cdsMainBeforePost>("cdsMainBeforePost")
                                        .Method<&TdmOneRec::cdsMainAfterEdit>("cdsMainAfterEdit")
                                        .Method<&TdmOneRec::NumberFieldSetText>("NumberFieldSetText")
                                        .Build();
    return info;
}

TdmOneRec::TdmOneRec(TComponent* owner)
    : TdmRadical(owner)
{
}

TwwClientDataSet& TdmOneRec::cdsMain() const
{
    return OwnedComponent<TwwClientDataSet>(*this, "cdsMain");
}

TwwDataSource& TdmOneRec::dsMain() const
{
    return OwnedComponent<TwwDataSource>(*this, "dsMain");
}

void TdmOneRec::Loaded()
{
    TdmRadical::Loaded();
    const TRecordDeclaration* declaration = Declaration();
    if (!declaration)
        return;
    // The declared provider name replaces whatever the resource set, while declared fields are
    // created only for a dataset without fields, so a resource's own field list is not doubled.
    cdsMain().SetProviderName(declaration->ProviderName);
    if (cdsMain().FieldCount() == 0)
        CreateDeclaredFields(cdsMain(), *declaration, *this);
}

bool TdmOneRec::IsServerLocal()
{
    return IsLocalHost(MIDAS().Address());
}

void TdmOneRec::cdsMainNewRecord(TDataSet* dataSet)
{
    if (dataSet->State() == dsBrowse)
        return;
    // The stamps come before the hook, so an override of AfterNewRecordStamped finds the audit
    // fields and StampTime filled.
    StampAuditFields(dataSet);
    AfterNewRecordStamped();
}

void TdmOneRec::cdsMainAfterEdit(TDataSet* dataSet)
{
    StampAuditFields(dataSet);
}

void TdmOneRec::cdsMainBeforePost(TDataSet* dataSet)
{
    IDataForm* form = Form();
    if (!form)
        return;
#ifdef QVX_LINE7
    // The result is not looked at in this build, so only an exception from the form's check can
    // stop the post.
    form->CheckRequiredFields(dataSet);
#else
    // Abort raises the silent exception, which leaves the handler and keeps the record from being
    // posted.
    if (!form->CheckRequiredFields(dataSet))
        Abort();
#endif
}

void TdmOneRec::cdsMainReconcileError(TClientDataSet*, EReconcileError& error, TUpdateKind, TReconcileAction& action)
{
    IDataForm* form = Form();
    if (error.ErrorCode() == 10259) {
        const std::string& fallback = GBText(u8"此笔信息已被他人更改或删除, 必须取消这次的异动!");
        std::string text = fallback;
        // The text starts as the fallback, so the message is complete even without a form to look
        // up a translation.
        if (form) {
            form->GetPackageText("TdmOneRec", "sCancel", text, true, fallback);
            form->ShowMessageDialog(text, TMsgDlgType::mtInformation, mbOK);
        } else {
            MessageDlg(text, TMsgDlgType::mtInformation, mbOK, 0);
        }
        // Cancelling drops the user's change to this row. Other errors are only shown, and action
        // keeps the value the caller passed in.
        action = raCancel;
        return;
    }
    const std::string text = ConvertValue(Variant(error.Message())).AsString();
    if (form)
        form->ShowMessageDialog(text, TMsgDlgType::mtError, mbOK);
    else
        MessageDlg(text, TMsgDlgType::mtError, mbOK, 0);
}

void TdmOneRec::AttachNumberFieldHandlers()
{
    // Groups 0 to 4 are overwritten on each call; groups 5 to 10 keep the decimals set by others,
    // or their initial 0.
    for (int i = 0; i <= 4; ++i)
        NumberFieldDecimals[static_cast<std::size_t>(i)] = i;
    for (const std::string& list : NumberFieldLists)
        for (const TFieldListEntry& entry : ParseFieldList(list)) {
            auto* dataSet = dynamic_cast<TDataSet*>(FindComponent(entry.DataSetName));
            if (!dataSet)
                continue;
            for (const std::string& name : entry.FieldNames) {
                TField* field = name.empty() ? nullptr : dataSet->FindField(name);
                // A field with a handler keeps both that handler and its formats. This also makes
                // a second call, or a field listed twice, harmless: the first pass has already set
                // OnSetText.
                if (!field || field->OnSetText)
                    continue;
                field->OnSetText = TFieldSetTextEvent::Bind<&TdmOneRec::NumberFieldSetText>(this);
                if (auto* number = dynamic_cast<TNumericField*>(field)) {
                    number->SetDisplayFormat(kNumberDisplayFormat);
                    number->SetEditFormat(kNumberEditFormat);
                }
            }
        }
}

int TdmOneRec::NumberGroupOf(const TField& field) const
{
    const TDataSet* dataSet = field.DataSet();
    if (!dataSet)
        return -1;
    // The lowest matching group wins: a field listed in groups 2 and 4 is rounded to 2 decimals.
    // The lists are parsed anew on each call, so they must stay filled after the handlers are
    // attached.
    for (int group = 0; group < kNumberGroups; ++group)
        for (const TFieldListEntry& entry : ParseFieldList(NumberFieldLists[static_cast<std::size_t>(group)])) {
            if (!SameText(entry.DataSetName, dataSet->Name()))
                continue;
            for (const std::string& name : entry.FieldNames)
                if (SameText(name, field.FieldName()))
                    return group;
        }
    return -1;
}

void TdmOneRec::NumberFieldSetText(TField* sender, const std::string& text)
{
    TDataSet* dataSet = sender->DataSet();
    if (!dataSet || (dataSet->State() != dsEdit && dataSet->State() != dsInsert))
        return;
    const int group = NumberGroupOf(*sender);
    if (group < 0)
        return;
    double value = 0;
    // Text that is not a number counts as 0, so it overwrites the old value. In group 2, "3.14159"
    // is stored as 3.14.
    if (!TryStrToFloat(Trim(text), value))
        value = 0;
    // Adding zero turns a rounded -0 into 0.
    const double rounded = RoundDecimal(NumberFieldDecimals[static_cast<std::size_t>(group)], value) + 0.0;
    AssignFieldText(sender, FloatToStr(rounded), false);
}

} // namespace qvx

#include "data/OneRecCD.h"

#include "data/Brokers.h"
#include "data/DataForm.h"
#include "data/DeclaredFields.h"
#include "data/FieldList.h"
#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "environment/LibRTTI.h"
#include "environment/QvxUtils.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/StrUtils.h"
#include "platform/db/NumericFields.h"
#include "platform/db/RecordDeclaration.h"
#include "platform/db/ReconcileError.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/ValueCompare.h"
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

// The server's code for a change the user's rights do not allow.
constexpr int kRefusedNoRight = 10301;

} // namespace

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
    StampAuditFields(dataSet);
    AfterNewRecordStamped();
}

// Entering edit state is no change: the stamps wait for the post of a
// record the user really changed (see cdsMainBeforePost).
void TdmOneRec::cdsMainAfterEdit(TDataSet*) {}

bool TdmOneRec::UserChanged(TDataSet& dataSet)
{
    if (dataSet.State() == dsInsert)
        return true;
    if (dataSet.State() != dsEdit)
        return false;
    // A control holds what the user typed or ticked until it is written back.
    dataSet.DataEvent(deUpdateRecord);
    if (!dataSet.Modified())
        return false;
    // A box ticked and cleared again leaves the record as it was read.
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField* field = dataSet.Fields(i);
        if (field->FieldKind() == fkData && !SameValue(field->Value(), field->OldValue()))
            return true;
    }
    return false;
}

void TdmOneRec::cdsMainBeforePost(TDataSet* dataSet)
{
    if (IDataForm* form = Form()) {
#ifdef QVX_LINE7
        form->CheckRequiredFields(dataSet);
#else
        if (!form->CheckRequiredFields(dataSet))
            Abort();
#endif
    }
    if (dataSet->State() == dsEdit && UserChanged(*dataSet))
        StampAuditFields(dataSet);
}

void TdmOneRec::cdsMainReconcileError(TClientDataSet* dataSet, EReconcileError& error, TUpdateKind,
                                      TReconcileAction& action)
{
    if (error.ErrorCode() == 10259) {
        // The form fetches the record again and shows what the other user stored.
        RowChangedByOther = true;
        ShowText(ConflictText(*dataSet), TMsgDlgType::mtInformation);
        action = raCancel;
        return;
    }
    // The engine's own text is for the log; the user gets the system's message.
    AlertLog("Class OneRecCD-reconcile", std::to_string(error.ErrorCode()) + " " + error.Message(), "D");
    if (Broker)
        Broker->ShowCodedMessage("E", error.ErrorCode() == kRefusedNoRight ? "000009" : "000008");
    else
        ShowText(ConvertValue(Variant(error.Message())).AsString(), TMsgDlgType::mtError);
}

std::string TdmOneRec::ConflictText(const TDataSet& dataSet) const
{
    const IDataForm* form = Form();
    std::string text = GBText(u8"此笔信息已被他人更改或删除, 必须取消这次的异动!");
    if (form)
        form->GetPackageText("TdmOneRec", "sCancel", text, true, text);
    const TField* modifier = dataSet.FindField("MODIFIER");
    const TField* modified = dataSet.FindField("MODI_DATE");
    const Variant saver = modifier ? modifier->CurValue() : Variant();
    if (saver.IsClear() || saver.AsString().empty())
        return text;
    std::string line = GBText(u8"最后由 %s 于 %s 保存。");
    if (form)
        form->GetPackageText("TdmOneRec", "sSavedBy", line, true, line);
    const std::string when = modified ? modified->CurValue().AsString() : std::string();
    const std::string shownWhen = DateTimeToText(DateKind > 0 ? DateKind : 1, DateSeparator.empty() ? "/" : DateSeparator,
                                                 CompactTextToDateTime(when));
    return text + "\r\n" + Format(line, {ConvertValue(saver).AsString(), shownWhen.empty() ? when : shownWhen});
}

void TdmOneRec::ShowText(const std::string& text, TMsgDlgType type) const
{
    if (const IDataForm* form = Form())
        form->ShowMessageDialog(text, type, mbOK);
    else
        MessageDlg(text, type, mbOK, 0);
}

void TdmOneRec::AttachNumberFieldHandlers()
{
    for (int i = 0; i <= 4; ++i)
        NumberFieldDecimals[static_cast<std::size_t>(i)] = i;
    for (const std::string& list : NumberFieldLists)
        for (const TFieldListEntry& entry : ParseFieldList(list)) {
            auto* dataSet = dynamic_cast<TDataSet*>(FindComponent(entry.DataSetName));
            if (!dataSet)
                continue;
            for (const std::string& name : entry.FieldNames) {
                TField* field = name.empty() ? nullptr : dataSet->FindField(name);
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
    if (!TryStrToFloat(Trim(text), value))
        value = 0;
    // Adding zero turns a rounded -0 into 0.
    const double rounded = RoundDecimal(NumberFieldDecimals[static_cast<std::size_t>(group)], value) + 0.0;
    AssignFieldText(sender, FloatToStr(rounded), false);
}

} // namespace qvx

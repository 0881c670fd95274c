/*
 * Converts text between two code pages as fields are read and written, and hooks that conversion
 * into a data module's datasets. LocalizeFields walks the module's components, converts labels and
 * attaches the two events; from then on DOGetText runs ConvertValue on the way out and DOSetText
 * runs ConvertValueBack on the way in.
 */
#include "data/TextFieldHandlers.h"

#include "platform/classes/Component.h"
#include "platform/db/WwClientDataSet.h"

namespace qvx {
namespace {

bool IsTextField(const plat::TField& field)
{
    return field.DataType() == plat::ftString || field.DataType() == plat::ftMemo;
}

// Enables the dataset's controls again however the walk ends.
class ControlsDisabled {
public:
    explicit ControlsDisabled(plat::TDataSet& dataSet) : m_dataSet(dataSet) { m_dataSet.DisableControls(); }
    ~ControlsDisabled() { m_dataSet.EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    plat::TDataSet& m_dataSet;
};

} // namespace

void TTextFieldHandlers::DOGetText(plat::TField* sender, std::string& text, bool)
{
    text = plat::VarToStr(m_context.ConvertValue(plat::Variant(sender->AsString())));
}

void TTextFieldHandlers::DOSetText(plat::TField* sender, const std::string& text)
{
    sender->SetAsString(plat::VarToStr(m_context.ConvertValueBack(plat::Variant(text))));
}

void TTextFieldHandlers::LocalizeFields(plat::TComponent& dataModule, const plat::TFieldGetTextEvent& getText,
                                        const plat::TFieldSetTextEvent& setText)
{
    for (int i = 0; i < dataModule.ComponentCount(); ++i) {
        auto* dataSet = dynamic_cast<plat::TwwClientDataSet*>(dataModule.Components(i));
        if (!dataSet)
            continue;
        // Scoped to one pass of the loop, so each dataset's controls come back before the next
        // dataset is touched.
        ControlsDisabled disabled(*dataSet);
        for (int f = 0; f < dataSet->FieldCount(); ++f) {
            plat::TField* field = dataSet->Fields(f);
            // The converted label is stored back in the field, so a second call on the same module
            // would convert it again.
            field->SetDisplayLabel(plat::VarToStr(m_context.ConvertValue(plat::Variant(field->DisplayLabel()))));
            if (!IsTextField(*field))
                continue;
            if (!field->OnGetText)
                field->OnGetText = getText;
            if (!field->OnSetText)
                field->OnSetText = setText;
        }
    }
}

void TTextFieldHandlers::LocalizeFields(plat::TComponent& dataModule)
{
    // The events are bound to this object, so it must outlive the fields that hold them.
    LocalizeFields(dataModule, plat::TFieldGetTextEvent::Bind<&TTextFieldHandlers::DOGetText>(this),
                   plat::TFieldSetTextEvent::Bind<&TTextFieldHandlers::DOSetText>(this));
}

} // namespace qvx

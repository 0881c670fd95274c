#include "data/RadicalCD.h"

#include "data/Brokers.h"
#include "data/FieldHandlers.h"
#include "platform/rtti/ClassBuilder.h"

// The base data module's published field handlers, each forwarding to the
// handler of the same name, and the context the handlers work from.
namespace qvx {

using namespace plat;

const TClassInfo& TdmRadical::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TdmRadical, TDataModule>("TdmRadical")
                                        .Method<&TdmRadical::DataModuleCreate>("DataModuleCreate")
                                        .Method<&TdmRadical::DataModuleDestroy>("DataModuleDestroy")
                                        .Method<&TdmRadical::TimeFieldGetText>("TimeFieldGetText")
                                        .Method<&TdmRadical::TimeFieldSetText>("TimeFieldSetText")
                                        .Method<&TdmRadical::TimeFieldValidate>("TimeFieldValidate")
                                        .Method<&TdmRadical::DayFieldSetText>("DayFieldSetText")
                                        .Method<&TdmRadical::DayFieldValidate>("DayFieldValidate")
                                        .Method<&TdmRadical::MonthFieldSetText>("MonthFieldSetText")
                                        .Method<&TdmRadical::MonthFieldValidate>("MonthFieldValidate")
                                        .Method<&TdmRadical::DateFieldGetText>("DateFieldGetText")
                                        .Method<&TdmRadical::DateFieldSetText>("DateFieldSetText")
                                        .Method<&TdmRadical::DateFieldValidate>("DateFieldValidate")
                                        .Method<&TdmRadical::MDFieldGetText>("MDFieldGetText")
                                        .Method<&TdmRadical::MDFieldSetText>("MDFieldSetText")
                                        .Method<&TdmRadical::MDFieldValidate>("MDFieldValidate")
                                        .Method<&TdmRadical::YMFieldGetText>("YMFieldGetText")
                                        .Method<&TdmRadical::YMFieldSetText>("YMFieldSetText")
                                        .Method<&TdmRadical::YMFieldValidate>("YMFieldValidate")
                                        .Method<&TdmRadical::YearFieldGetText>("YearFieldGetText")
                                        .Method<&TdmRadical::YearFieldSetText>("YearFieldSetText")
                                        .Method<&TdmRadical::DateTimeFieldGetText>("DateTimeFieldGetText")
                                        .Method<&TdmRadical::SecondFldGetText>("SecondFldGetText")
                                        .Method<&TdmRadical::SecondFldSetText>("SecondFldSetText")
                                        .Method<&TdmRadical::PercentFieldGetText>("PercentFieldGetText")
                                        .Method<&TdmRadical::PercentFieldSetText>("PercentFieldSetText")
                                        .Method<&TdmRadical::CustomerFieldSetText>("CustomerFieldSetText")
                                        .Method<&TdmRadical::DOGetText>("DOGetText")
                                        .Method<&TdmRadical::DOSetText>("DOSetText")
                                        .Build();
    return info;
}

void TdmRadical::TimeFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->TimeFieldGetText(sender, text, displayText);
}

void TdmRadical::TimeFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->TimeFieldSetText(sender, text);
}

void TdmRadical::TimeFieldValidate(TField* sender)
{
    m_handlers->TimeFieldValidate(sender);
}

void TdmRadical::DayFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->DayFieldSetText(sender, text);
}

void TdmRadical::DayFieldValidate(TField* sender)
{
    m_handlers->DayFieldValidate(sender);
}

void TdmRadical::MonthFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->MonthFieldSetText(sender, text);
}

void TdmRadical::MonthFieldValidate(TField* sender)
{
    m_handlers->MonthFieldValidate(sender);
}

void TdmRadical::DateFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->DateFieldGetText(sender, text, displayText);
}

void TdmRadical::DateFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->DateFieldSetText(sender, text);
}

void TdmRadical::DateFieldValidate(TField* sender)
{
    m_handlers->DateFieldValidate(sender);
}

void TdmRadical::MDFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->MDFieldGetText(sender, text, displayText);
}

void TdmRadical::MDFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->MDFieldSetText(sender, text);
}

void TdmRadical::MDFieldValidate(TField* sender)
{
    m_handlers->MDFieldValidate(sender);
}

void TdmRadical::YMFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->YMFieldGetText(sender, text, displayText);
}

void TdmRadical::YMFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->YMFieldSetText(sender, text);
}

void TdmRadical::YMFieldValidate(TField* sender)
{
    m_handlers->YMFieldValidate(sender);
}

void TdmRadical::YearFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->YearFieldGetText(sender, text, displayText);
}

void TdmRadical::YearFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->YearFieldSetText(sender, text);
}

void TdmRadical::DateTimeFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->DateTimeFieldGetText(sender, text, displayText);
}

void TdmRadical::SecondFldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->SecondFldGetText(sender, text, displayText);
}

void TdmRadical::SecondFldSetText(TField* sender, const std::string& text)
{
    m_handlers->SecondFldSetText(sender, text);
}

void TdmRadical::PercentFieldGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->PercentFieldGetText(sender, text, displayText);
}

void TdmRadical::PercentFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->PercentFieldSetText(sender, text);
}

void TdmRadical::CustomerFieldSetText(TField* sender, const std::string& text)
{
    m_handlers->CustomerFieldSetText(sender, text);
}

void TdmRadical::DOGetText(TField* sender, std::string& text, bool displayText)
{
    m_handlers->DOGetText(sender, text, displayText);
}

void TdmRadical::DOSetText(TField* sender, const std::string& text)
{
    m_handlers->DOSetText(sender, text);
}

void TdmRadical::ProviderFieldSetText(TField* sender, const std::string& text, const std::string& windowNo)
{
    m_handlers->ProviderFieldSetText(sender, text, windowNo);
}

void TdmRadical::CostFieldSetText(TField* sender, const std::string& text, const std::string& table,
                                  const std::string& windowNo, const Variant& keys)
{
    m_handlers->CostFieldSetText(sender, text, table, windowNo, keys);
}

void TdmRadical::BarCodeFieldSetText(TField* sender, const std::string& text, const std::string& table,
                                     const std::string& windowNo, const Variant& keys)
{
    m_handlers->BarCodeFieldSetText(sender, text, table, windowNo, keys);
}

std::string TdmRadical::TimeFieldEditMask() const
{
    return m_handlers->TimeFieldEditMask();
}

std::string TdmRadical::DayFieldEditMask() const
{
    return m_handlers->DayFieldEditMask();
}

std::string TdmRadical::MonthFieldEditMask() const
{
    return m_handlers->MonthFieldEditMask();
}

std::string TdmRadical::DateFieldEditMask() const
{
    return m_handlers->DateFieldEditMask();
}

std::string TdmRadical::MDFieldEditMask() const
{
    return m_handlers->MDFieldEditMask();
}

std::string TdmRadical::YMFieldEditMask() const
{
    return m_handlers->YMFieldEditMask();
}

std::string TdmRadical::YearFieldEditMask() const
{
    return m_handlers->YearFieldEditMask();
}

std::string TdmRadical::PercentFieldEditMask() const
{
    return m_handlers->PercentFieldEditMask();
}

std::string TdmRadical::SecondFieldEditMask() const
{
    return m_handlers->SecondFieldEditMask();
}

void TdmRadical::NumberFieldDisplayFormat(int decimals, std::string& format)
{
    TFieldHandlers::NumberFieldDisplayFormat(decimals, format);
}

void TdmRadical::NumberFieldEditFormat(std::string& format)
{
    TFieldHandlers::NumberFieldEditFormat(format);
}

std::string TdmRadical::GetSysInfo(const std::string& name) const
{
    return Broker ? Broker->GetSysInfo(name) : std::string();
}

void TdmRadical::ShowCodedMessage(const std::string& type, const std::string& code)
{
    RequireBroker().ShowCodedMessage(type, code);
}

Variant TdmRadical::LookupData(const std::string& table, const std::string& windowNo, const Variant& keys,
                               const std::string& text, bool option3, bool option9, std::intptr_t handle,
                               const std::string& text11, const std::string& text12, const std::string& text13)
{
    Variant result;
    RequireBroker().LookupData(table, windowNo, keys, text, option3, option9, handle, text11, text12, text13, result);
    return result;
}

} // namespace qvx

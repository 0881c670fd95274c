/*
 * Routes field events from the data module to its handler object and answers the questions that
 * object asks in return. One macro list drives both the registration and the forwarding methods,
 * so the published names and the definitions cannot drift apart. In the other direction, handlers
 * reach system information, coded messages and lookups through the module's context methods, which
 * pass them on to Broker.
 */
#include "data/RadicalCD.h"

#include "data/Brokers.h"
#include "data/FieldHandlers.h"
#include "platform/rtti/ClassBuilder.h"

// The base data module's published field handlers, each forwarding to the
// handler of the same name, and the context the handlers work from.
namespace qvx {

using namespace plat;

// One macro serves get, set and validate handlers alike, because registration needs only the name;
// #name publishes each under its exact C++ spelling. A new entry in the list therefore appears
// here without further work.
const TClassInfo& TdmRadical::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TdmRadical, TDataModule>("TdmRadical")
                                        .Method<&TdmRadical::DataModuleCreate>("DataModuleCreate")
                                        .Method<&TdmRadical::DataModuleDestroy>("DataModuleDestroy")
#define QVX_PUBLISH(name) .Method<&TdmRadical::name>(#name)
                                        QVX_FIELD_HANDLERS(QVX_PUBLISH, QVX_PUBLISH, QVX_PUBLISH)
#undef QVX_PUBLISH
                                        .Build();
    return info;
}

// The three macros differ only in the event signature they forward. Each calls the member of the
// same name on m_handlers, so a list entry without such a member fails to compile.
#define QVX_GET(name)                                                                                                  \
    void TdmRadical::name(TField* sender, std::string& text, bool displayText)                                         \
    {                                                                                                                  \
        m_handlers->name(sender, text, displayText);                                                                   \
    }
#define QVX_SET(name)                                                                                                  \
    void TdmRadical::name(TField* sender, const std::string& text) { m_handlers->name(sender, text); }
#define QVX_VALIDATE(name)                                                                                             \
    void TdmRadical::name(TField* sender) { m_handlers->name(sender); }
// The header expands the same list to declare these methods, so an entry must stand under the
// right kind there and here at once.
QVX_FIELD_HANDLERS(QVX_GET, QVX_SET, QVX_VALIDATE)
#undef QVX_GET
#undef QVX_SET
#undef QVX_VALIDATE

void TdmRadical::ProviderFieldSetText(TField* sender, const std::string& text, const std::string& windowNo)
{
    // The additional windowNo does not fit the set-text event, so this method cannot be bound to a
    // field directly; a derived module's own handler supplies the value.
    m_handlers->ProviderFieldSetText(sender, text, windowNo);
}

void TdmRadical::CostFieldSetText(TField* sender, const std::string& text, const std::string& table,
                                  const std::string& windowNo, const Variant& keys)
{
    // The strings text, table and windowNo share one type, so the compiler would not notice if two
    // of them were swapped.
    m_handlers->CostFieldSetText(sender, text, table, windowNo, keys);
}

void TdmRadical::BarCodeFieldSetText(TField* sender, const std::string& text, const std::string& table,
                                     const std::string& windowNo, const Variant& keys)
{
    m_handlers->BarCodeFieldSetText(sender, text, table, windowNo, keys);
}

std::string TdmRadical::TimeFieldEditMask() const
{
    // The masks are asked of m_handlers on each call and not stored in the module, so a caller
    // gets what the handlers return at that moment.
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
    // Static, so the number formats can be had without a module or its handlers. The format string
    // is changed in place.
    TFieldHandlers::NumberFieldDisplayFormat(decimals, format);
}

void TdmRadical::NumberFieldEditFormat(std::string& format)
{
    TFieldHandlers::NumberFieldEditFormat(format);
}

std::string TdmRadical::GetSysInfo(const std::string& name) const
{
    // Without a broker the answer is an empty string, unlike the two methods below, which raise.
    // Callers cannot tell a missing broker from an empty setting.
    return Broker ? Broker->GetSysInfo(name) : std::string();
}

void TdmRadical::ShowCodedMessage(const std::string& type, const std::string& code)
{
    // A module without a broker raises here with its class name instead of losing the message.
    RequireBroker().ShowCodedMessage(type, code);
}

Variant TdmRadical::LookupData(const std::string& table, const std::string& windowNo, const Variant& keys,
                               const std::string& text, bool option3, bool option9, std::intptr_t handle,
                               const std::string& text11, const std::string& text12, const std::string& text13)
{
    // The broker delivers through its last parameter; if it leaves that untouched, the caller gets
    // a default-constructed Variant. The two flags and the trailing texts are matched by position
    // alone, so their order must be kept.
    Variant result;
    RequireBroker().LookupData(table, windowNo, keys, text, option3, option9, handle, text11, text12, text13, result);
    return result;
}

} // namespace qvx

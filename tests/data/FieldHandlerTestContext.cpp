/*
 * Backs the field handler tests with canned behaviour: settings come from a map the test fills,
 * conversions mark text with a readable prefix, and messages and lookup requests are appended to
 * lists the test reads afterwards. Lookup answers leave a queue from the front, so a test queues
 * them in the order the handlers ask.
 */
#include "tests/data/FieldHandlerTestContext.h"

namespace qvx::test {
namespace {

plat::Variant Prefixed(const plat::Variant& value, const std::string& prefix)
{
    // Null, numbers and empty strings pass through unmarked; "A" with "ui:" becomes "ui:A".
    if (value.Type() == plat::VarType::String && !value.AsString().empty())
        return plat::Variant(prefix + value.AsString());
    return value;
}

} // namespace

std::string FieldHandlerTestContext::GetSysInfo(const std::string& name) const
{
    const auto it = SysInfo.find(name);
    return it == SysInfo.end() ? std::string() : it->second;
}

plat::Variant FieldHandlerTestContext::ConvertValue(const plat::Variant& value) const
{
    return Prefixed(value, "ui:");
}

plat::Variant FieldHandlerTestContext::ConvertValueBack(const plat::Variant& value) const
{
    return Prefixed(value, "db:");
}

void FieldHandlerTestContext::ShowCodedMessage(const std::string& type, const std::string& code)
{
    Messages.push_back(type + code);
}

plat::Variant FieldHandlerTestContext::LookupData(const std::string& table, const std::string& windowNo,
                                                  const plat::Variant& keys, const std::string& text, bool option3,
                                                  bool option9, std::intptr_t handle, const std::string& text11,
                                                  const std::string& text12, const std::string& text13)
{
    Lookups.push_back({table, windowNo, keys, text, option3, option9, handle, text11, text12, text13});
    // The request is already recorded here, so a lookup without an answer still appears in
    // Lookups.
    if (Answers.empty())
        return plat::Variant();
    plat::Variant answer = Answers.front();
    Answers.pop_front();
    return answer;
}

} // namespace qvx::test

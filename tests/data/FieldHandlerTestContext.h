#pragma once

#include "data/FieldHandlerContext.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace qvx::test {

// A data module as the field handlers see it: settings the test sets, a
// visible conversion in each direction, and a record of every coded message
// and lookup request.
class FieldHandlerTestContext : public IFieldHandlerContext {
public:
    struct Lookup {
        std::string Table;
        std::string WindowNo;
        plat::Variant Keys;
        std::string Text;
        bool Option3 = false;
        bool Option9 = false;
        std::intptr_t Handle = -1;
        std::string Text11, Text12, Text13;
    };

    int Kind = 1;
    std::string Separator = "/";
    std::map<std::string, std::string> SysInfo;
    plat::TField* ModeField = nullptr;
    // Answers the lookups in turn; nothing once they run out.
    std::deque<plat::Variant> Answers;
    plat::TDateTime Day = plat::EncodeDate(2024, 6, 1);

    // Type and code of every coded message, e.g. "E100187".
    std::vector<std::string> Messages;
    std::vector<Lookup> Lookups;

    // Non-empty texts converted for display carry "ui:" in front, texts
    // converted back "db:".

    int GetDateKind() const override { return Kind; }
    std::string GetDateSeparator() const override { return Separator; }
    std::string GetSysInfo(const std::string& name) const override;
    plat::TField* GetBarCodeModeField() const override { return ModeField; }
    plat::Variant ConvertValue(const plat::Variant& value) const override;
    plat::Variant ConvertValueBack(const plat::Variant& value) const override;
    void ShowCodedMessage(const std::string& type, const std::string& code) override;
    plat::Variant LookupData(const std::string& table, const std::string& windowNo, const plat::Variant& keys,
                             const std::string& text, bool option3, bool option9, std::intptr_t handle,
                             const std::string& text11, const std::string& text12,
                             const std::string& text13) override;
    plat::TDateTime Today() const override { return Day; }
};

} // namespace qvx::test

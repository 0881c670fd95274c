#pragma once

#include <string>

// Declarations of a purchasing table, PURMX of program PURI90, as a new
// program would write them: its head, the audit columns every declared table
// carries, and the whole text around some columns of its own.
namespace plat::testing {

inline const std::string kPurchasingHead = "  Program = 'PURI90'\n  ProviderName = 'pvdPURMX'\n";

inline const std::string kAuditColumns = R"(
  object CREATOR: TTextColumn
    Size = 10
  end
  object COMPANY: TTextColumn
    Size = 10
  end
  object USR_GROUP: TTextColumn
    Size = 10
  end
  object CREATE_DATE: TTextColumn
    Size = 17
  end
  object MODIFIER: TTextColumn
    Size = 10
  end
  object MODI_DATE: TTextColumn
    Size = 17
  end
  object FLAG: TFloatColumn
  end
)";

inline std::string PurchasingTable(const std::string& head, const std::string& columns)
{
    return "object PURMX: TSingleRecordTable\n" + head + columns + "end\n";
}

} // namespace plat::testing

#include "translator/Translation.h"

#include "translator/ChineseConverter.h"
#include "translator/CodePageTable.h"

namespace razarodezo {

std::string GBToBig5(std::string_view gb)
{
    const std::string unicode = CodePageTable::GB().Decode(gb);
    return CodePageTable::Big5().Encode(ChineseConverter::SimplifiedToTraditional().Convert(unicode), unicode);
}

std::string Big5ToGB(std::string_view big5)
{
    const std::string unicode = CodePageTable::Big5().Decode(big5);
    return CodePageTable::GB().Encode(ChineseConverter::TraditionalToSimplified().Convert(unicode), unicode);
}

} // namespace razarodezo

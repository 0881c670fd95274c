#pragma once

#include "platform/ui/ListView.h"

#include <functional>
#include <string>

namespace qvx {

using TTranslateText = std::function<std::string(const std::string& text)>;

// A control of a folder above this one whose texts the code converter
// converts (the selection panel's hints and word lists): it hands each text
// to `translate` and takes back what comes out.
class IConvertibleTexts {
public:
    virtual void ConvertTexts(const TTranslateText& translate) = 0;

protected:
    ~IConvertibleTexts() = default;
};

// A column caption once (at the first item, or alone when there are none),
// item captions in column 0 and the sub-items that exist in the others.
void TranslateListParts(const TTranslateText& translate, plat::TListColumns& columns, plat::TListItems& items);

} // namespace qvx

#pragma once

#include "platform/core/Variant.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <string>

namespace plat {
class TDataSet;
}

namespace qvx {

// What a data module needs of the form that owns it: the form's code
// converter, its language-package texts and message dialogs, and its check
// of a record before it is posted. A data module whose owner does not offer
// it converts nothing, takes the default texts, shows plain message dialogs
// and posts unchecked.
class IDataForm {
public:
    // Database code page to display code page, and back (the code converter's).
    virtual plat::Variant ConvertValue(const plat::Variant& value) const = 0;
    virtual plat::Variant ConvertValueBack(const plat::Variant& value) const = 0;
    virtual void GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                                bool convertDefault, const std::string& defaultText) const = 0;
    virtual plat::TModalResult ShowMessageDialog(const std::string& text, plat::TMsgDlgType dialogType,
                                                 plat::TMsgDlgButtons buttons) const = 0;
    // False when the record must not be posted; the form has told the user.
    virtual bool CheckRequiredFields(plat::TDataSet* dataSet) = 0;

protected:
    IDataForm() = default;
    IDataForm(const IDataForm&) = default;
    IDataForm& operator=(const IDataForm&) = default;
    ~IDataForm() = default;
};

} // namespace qvx

#pragma once

#include "data/FieldHandlerContext.h"

#include <string>

namespace plat {
class TField;
}

namespace qvx {

// Durations (whole seconds, shown hhhh:nn:ss), percentages (fractions, shown
// 12.50%) and the display and edit formats of number fields.
class TNumberFieldHandlers {
public:
    explicit TNumberFieldHandlers(IFieldHandlerContext& context) : m_context(context) {}

    void SecondFldGetText(plat::TField* sender, std::string& text, bool displayText);
    // Refuses minutes or seconds outside 0..59, negative hours and more than
    // four hour digits with "100187" and the silent abort.
    void SecondFldSetText(plat::TField* sender, const std::string& text);

    void PercentFieldGetText(plat::TField* sender, std::string& text, bool displayText);
    // Text that does not read as a number with a "." stores 0.
    void PercentFieldSetText(plat::TField* sender, const std::string& text);

    std::string PercentFieldEditMask() const;
    std::string SecondFieldEditMask() const;

    // decimals 0: "#,##0.#######"; n > 0: "#,##0." and n zeros (at most 11);
    // a negative count leaves format as it is.
    static void NumberFieldDisplayFormat(int decimals, std::string& format);
    static void NumberFieldEditFormat(std::string& format);

private:
    IFieldHandlerContext& m_context;
};

} // namespace qvx

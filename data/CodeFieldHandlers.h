#pragma once

#include "data/FieldHandlerContext.h"

#include <string>

namespace plat {
class TField;
}

namespace qvx {

// Typed codes of customers, suppliers, cost centres and items, turned into
// the code chosen in the lookup window when the company's setting asks for
// one. A derived data module calls these from its own set-text handlers.
// Without an answer (nothing chosen, or no lookup service) the typed code is
// stored, converted back to the database code page.
class TCodeFieldHandlers {
public:
    explicit TCodeFieldHandlers(IFieldHandlerContext& context) : m_context(context) {}

    // SYS054: "1" no lookup; otherwise COPMA in window "61" ("62" for "2").
    void CustomerFieldSetText(plat::TField* sender, const std::string& text);
    // SYS055: "1" no lookup; otherwise PURMA in windowNo (windowNo + 1 for "2").
    void ProviderFieldSetText(plat::TField* sender, const std::string& text, const std::string& windowNo);
    // SYS056 with table (default "ACTMA") and windowNo (default "66"). keys:
    // an array of starting values, or empty, null or a blank text for the
    // typed code alone.
    void CostFieldSetText(plat::TField* sender, const std::string& text, const std::string& table,
                          const std::string& windowNo, const plat::Variant& keys);
    // The stock-unit lookup (INVMH, window "01") first when the context's
    // BarCodeModeField holds "2"; then SYS053: "1" no lookup, "3" table
    // (default "INVMB") in windowNo (default "63"), "2" in windowNo + 1.
    void BarCodeFieldSetText(plat::TField* sender, const std::string& text, const std::string& table,
                             const std::string& windowNo, const plat::Variant& keys);

private:
    // Looks up, stores the chosen code or else the typed one, and moves the
    // focus to the field's control.
    void LookUpAndStore(plat::TField* sender, const std::string& text, const std::string& table,
                        const std::string& windowNo, const plat::Variant& keys);
    // Stores the chosen code and answers true when the answer holds one.
    bool StoreChosen(plat::TField* sender, const plat::Variant& answer);
    plat::Variant LookUp(const std::string& table, const std::string& windowNo, const plat::Variant& keys);
    // keys as given when an array, else [text]; every element converted back.
    plat::Variant PrepareKeys(const std::string& text, const plat::Variant& keys) const;
    std::string ConvertBack(const std::string& text) const;

    IFieldHandlerContext& m_context;
};

} // namespace qvx

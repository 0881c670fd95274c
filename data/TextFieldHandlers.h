#pragma once

#include "data/FieldHandlerContext.h"
#include "platform/db/Field.h"

#include <string>

namespace plat {
class TComponent;
}

namespace qvx {

// Text fields hold texts in the database code page and show them in the
// display code page.
class TTextFieldHandlers {
public:
    explicit TTextFieldHandlers(IFieldHandlerContext& context) : m_context(context) {}

    void DOGetText(plat::TField* sender, std::string& text, bool displayText);
    void DOSetText(plat::TField* sender, const std::string& text);

    // For every TwwClientDataSet that dataModule owns: converts each field's
    // display label, and gives each text and memo field getText and setText
    // where it has no handler of its own. The dataset's controls hear of it
    // once, at the end.
    void LocalizeFields(plat::TComponent& dataModule, const plat::TFieldGetTextEvent& getText,
                        const plat::TFieldSetTextEvent& setText);
    // The same with this object's DOGetText and DOSetText.
    void LocalizeFields(plat::TComponent& dataModule);

private:
    IFieldHandlerContext& m_context;
};

} // namespace qvx

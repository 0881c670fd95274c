#pragma once

#include "platform/db/Field.h"

namespace plat {

// True or false, shown and typed through DisplayValues "TrueText;FalseText"
// ("True;False" unless set). A typed text matches either text without
// regard to case, or the start of one of them.
class TBooleanField : public TField {
    PLAT_CLASS(TBooleanField)
public:
    explicit TBooleanField(TComponent* owner);

    const std::string& DisplayValues() const { return m_displayValues; }
    void SetDisplayValues(const std::string& values);

protected:
    Variant ConvertValue(const Variant& value) const override;
    std::string GetText(bool displayText) const override;
    void SetTextValue(const std::string& text) override;
    std::string GetAsString() const override { return GetText(false); }

private:
    std::string m_displayValues = "True;False";
    std::string m_trueText = "True";
    std::string m_falseText = "False";
};

} // namespace plat

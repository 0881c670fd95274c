#pragma once

#include "platform/db/Field.h"

namespace plat {

// A value over all visible rows: Expression is SUM(F), AVG(F), MIN(F),
// MAX(F) or COUNT(F) (null values left out) or COUNT(*). Read-only; null
// while not Active.
class TAggregateField : public TField {
    PLAT_CLASS(TAggregateField)
public:
    explicit TAggregateField(TComponent* owner);

    const std::string& Expression() const { return m_expression; }
    // Raises EDatabaseError naming the expression when it is none of the above.
    void SetExpression(const std::string& expression);
    bool Active() const { return m_active; }
    void SetActive(bool value) { m_active = value; }

protected:
    Variant ComputedValue() const override;
    Variant ConvertValue(const Variant& value) const override;

private:
    std::string m_expression;
    std::string m_function;
    std::string m_argument;
    bool m_active = false;
};

} // namespace plat

/*
 * Computes one value over a column of the dataset anew on each read, with no result cached.
 * SetExpression parses the text once into a function and an argument, and ComputedValue works from
 * those two parts. The argument is looked up as a field only when the value is computed, so
 * parsing does not need an open dataset.
 */
#include "platform/db/AggregateField.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/ValueCompare.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TAggregateField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TAggregateField, TField>("TAggregateField")
        .Boolean("Active", &TAggregateField::Active, &TAggregateField::SetActive, false)
        .String("Expression", &TAggregateField::Expression, &TAggregateField::SetExpression)
        .Build();
    return info;
}

TAggregateField::TAggregateField(TComponent* owner)
    : TField(owner, ftFloat)
{
    SetFieldKind(fkAggregate);
    SetReadOnly(true);
}

void TAggregateField::SetExpression(const std::string& expression)
{
    const std::string text = Trim(expression);
    const size_t open = text.find('(');
    const std::string function = UpperCase(Trim(text.substr(0, open)));
    const bool known = function == "SUM" || function == "AVG" || function == "MIN" || function == "MAX" || function == "COUNT";
    // The test for a missing parenthesis comes first, so back() is not reached for an empty text.
    if (open == std::string::npos || text.back() != ')' || !known)
        throw EDatabaseError("Aggregate expression '" + expression + "' is not supported: use SUM, AVG, MIN, MAX or COUNT of one field");
    // For "SUM(Price)" open is 3 and the size 10, so 5 characters from position 4 are taken.
    const std::string argument = Trim(text.substr(open + 1, text.size() - open - 2));
    if (argument.empty() || (argument == "*" && function != "COUNT"))
        throw EDatabaseError("Aggregate expression '" + expression + "' names no field");
    // Assigned after both checks, so a refused expression leaves the previous one in force.
    m_expression = expression;
    m_function = function;
    m_argument = argument;
}

Variant TAggregateField::ConvertValue(const Variant&) const
{
    throw EDatabaseError(Where() + "Field '" + DisplayLabel() + "' cannot be modified");
}

Variant TAggregateField::ComputedValue() const
{
    if (!m_active || !DataSet() || !DataSet()->Active() || m_function.empty())
        return Variant::Null();
    if (m_argument == "*")
        return Variant(DataSet()->RecordCount());
    const std::vector<Variant> values = DataSet()->ColumnValues(*DataSet()->FieldByName(m_argument));
    Variant best;
    double sum = 0;
    int count = 0;
    for (const Variant& value : values) {
        if (value.IsClear())
            continue;
        // Counts non-null values only: the AVG of 10, null and 20 is 30 / 2 = 15.
        ++count;
        if (m_function == "SUM" || m_function == "AVG")
            sum += value.AsFloat();
        else if (best.IsEmpty() || (m_function == "MIN" ? CompareValues(value, best) < 0 : CompareValues(value, best) > 0))
            best = value;
    }
    if (m_function == "COUNT")
        return Variant(count);
    // COUNT has already returned its 0; for AVG this also prevents a division by zero.
    if (count == 0)
        return Variant::Null();
    if (m_function == "SUM")
        return Variant(sum);
    if (m_function == "AVG")
        return Variant(sum / count);
    return best;
}

} // namespace plat

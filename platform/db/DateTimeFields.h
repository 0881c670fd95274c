#pragma once

#include "platform/db/Field.h"

namespace plat {

// Date-time values (days since 30 December 1899). DisplayFormat is a
// FormatDateTime pattern; empty shows the short date and long time.
class TDateTimeField : public TField {
    PLAT_CLASS(TDateTimeField)
public:
    explicit TDateTimeField(TComponent* owner);

    const std::string& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const std::string& format) { m_displayFormat = format; }

protected:
    TDateTimeField(TComponent* owner, TFieldType type);
    Variant ConvertValue(const Variant& value) const override;
    std::string GetText(bool displayText) const override;
    void SetTextValue(const std::string& text) override;
    std::string GetAsString() const override { return GetText(false); }
    virtual std::string DefaultPattern() const;
    // Keeps the part of the value this type holds.
    virtual double Normalise(double value) const { return value; }

private:
    std::string m_displayFormat;
};

class TDateField : public TDateTimeField {
    PLAT_CLASS(TDateField)
public:
    explicit TDateField(TComponent* owner);

protected:
    std::string DefaultPattern() const override;
    double Normalise(double value) const override;
};

class TTimeField : public TDateTimeField {
    PLAT_CLASS(TTimeField)
public:
    explicit TTimeField(TComponent* owner);

protected:
    std::string DefaultPattern() const override;
    double Normalise(double value) const override;
};

} // namespace plat

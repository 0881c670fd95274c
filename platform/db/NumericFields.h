#pragma once

#include "platform/db/Field.h"

#include <cstdint>

namespace plat {

// Numbers: shown right-aligned through DisplayFormat, edited through
// EditFormat (both FormatFloat pictures; empty: the plain number).
class TNumericField : public TField {
    PLAT_CLASS(TNumericField)
public:
    explicit TNumericField(TComponent* owner);

    const std::string& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const std::string& format);
    const std::string& EditFormat() const { return m_editFormat; }
    void SetEditFormat(const std::string& format);
    bool IsValidChar(char c) const override;

protected:
    TNumericField(TComponent* owner, TFieldType type, int size = 0);
    std::string GetText(bool displayText) const override;
    // The number as text when no picture applies.
    virtual std::string PlainText(const Variant& value) const;

private:
    std::string m_displayFormat;
    std::string m_editFormat;
};

// Whole numbers within [MinRange, MaxRange] of the type; an out-of-range
// value raises EDatabaseError and is not stored.
class TIntegerField : public TNumericField {
    PLAT_CLASS(TIntegerField)
public:
    explicit TIntegerField(TComponent* owner);

protected:
    TIntegerField(TComponent* owner, TFieldType type, std::int64_t minValue, std::int64_t maxValue);
    Variant ConvertValue(const Variant& value) const override;
    void SetTextValue(const std::string& text) override;
    std::string PlainText(const Variant& value) const override;

private:
    std::int64_t m_min;
    std::int64_t m_max;
};

class TSmallintField : public TIntegerField {
    PLAT_CLASS(TSmallintField)
public:
    explicit TSmallintField(TComponent* owner);
};

class TWordField : public TIntegerField {
    PLAT_CLASS(TWordField)
public:
    explicit TWordField(TComponent* owner);
};

// The provider numbers new rows; the client cannot write it.
class TAutoIncField : public TIntegerField {
    PLAT_CLASS(TAutoIncField)
public:
    explicit TAutoIncField(TComponent* owner);
};

class TLargeintField : public TIntegerField {
    PLAT_CLASS(TLargeintField)
public:
    explicit TLargeintField(TComponent* owner);
};

class TFloatField : public TNumericField {
    PLAT_CLASS(TFloatField)
public:
    explicit TFloatField(TComponent* owner);

    bool Currency() const { return m_currency; }
    void SetCurrency(bool value) { m_currency = value; }
    int Precision() const { return m_precision; }
    void SetPrecision(int value) { m_precision = value; }

protected:
    TFloatField(TComponent* owner, TFieldType type, bool currency);
    Variant ConvertValue(const Variant& value) const override;
    void SetTextValue(const std::string& text) override;
    std::string PlainText(const Variant& value) const override;

private:
    bool m_currency = false;
    int m_precision = 15;
};

class TCurrencyField : public TFloatField {
    PLAT_CLASS(TCurrencyField)
public:
    explicit TCurrencyField(TComponent* owner);
};

// A decimal with Size digits after the point, rounded on storing.
class TBCDField : public TFloatField {
    PLAT_CLASS(TBCDField)
public:
    explicit TBCDField(TComponent* owner);

protected:
    Variant ConvertValue(const Variant& value) const override;
};

} // namespace plat

#pragma once

#include "platform/db/Field.h"

namespace plat {

// Raw bytes of a fixed (TBytesField) or varying (TVarBytesField) length of
// at most Size bytes.
class TBinaryField : public TField {
    PLAT_CLASS(TBinaryField)
public:
    explicit TBinaryField(TComponent* owner);

protected:
    TBinaryField(TComponent* owner, TFieldType type, int size);
    Variant ConvertValue(const Variant& value) const override;
    std::string GetText(bool displayText) const override;
};

class TBytesField : public TBinaryField {
    PLAT_CLASS(TBytesField)
public:
    explicit TBytesField(TComponent* owner);
};

class TVarBytesField : public TBinaryField {
    PLAT_CLASS(TVarBytesField)
public:
    explicit TVarBytesField(TComponent* owner);
};

// Bytes of any length. Shown as "(BLOB)" ("(blob)" when empty); a memo
// shows and edits its text.
class TBlobField : public TField {
    PLAT_CLASS(TBlobField)
public:
    explicit TBlobField(TComponent* owner);

protected:
    TBlobField(TComponent* owner, TFieldType type);
    Variant ConvertValue(const Variant& value) const override;
    std::string GetText(bool displayText) const override;
    int DefaultDisplayWidth() const override { return 10; }
};

class TMemoField : public TBlobField {
    PLAT_CLASS(TMemoField)
public:
    explicit TMemoField(TComponent* owner);

protected:
    std::string GetText(bool displayText) const override;
};

class TGraphicField : public TBlobField {
    PLAT_CLASS(TGraphicField)
public:
    explicit TGraphicField(TComponent* owner);
};

} // namespace plat

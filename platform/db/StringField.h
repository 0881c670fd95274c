#pragma once

#include "platform/db/Field.h"

namespace plat {

// Text of at most Size bytes (20 unless set); longer values are cut to Size
// bytes (callers that must not split a double-byte character cut first).
class TStringField : public TField {
    PLAT_CLASS(TStringField)
public:
    explicit TStringField(TComponent* owner);

protected:
    Variant ConvertValue(const Variant& value) const override;
};

} // namespace plat

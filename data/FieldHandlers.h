#pragma once

#include "data/CodeFieldHandlers.h"
#include "data/DateFieldHandlers.h"
#include "data/FieldHandlerContext.h"
#include "data/NumberFieldHandlers.h"
#include "data/TextFieldHandlers.h"

namespace qvx {

// Every display, edit and validation handler of the data framework over one
// context. The base data module holds one and publishes its operations under
// their own names; a handler's signature is that of the field event it
// serves (plat::TFieldGetTextEvent, TFieldSetTextEvent, TFieldNotifyEvent).
class TFieldHandlers : public TDateFieldHandlers,
                       public TNumberFieldHandlers,
                       public TCodeFieldHandlers,
                       public TTextFieldHandlers {
public:
    explicit TFieldHandlers(IFieldHandlerContext& context)
        : TDateFieldHandlers(context), TNumberFieldHandlers(context), TCodeFieldHandlers(context),
          TTextFieldHandlers(context)
    {
    }
};

} // namespace qvx

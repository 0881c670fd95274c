#pragma once

// The field handlers the base data module publishes under their own names,
// each by the field event it serves: GET for plat::TFieldGetTextEvent, SET
// for TFieldSetTextEvent, VALIDATE for TFieldNotifyEvent. The module's
// methods, its class table and their forwarding to TFieldHandlers are all
// expanded from this one list, so a handler is added by one line here and
// its implementation in the handler class.
#define QVX_FIELD_HANDLERS(GET, SET, VALIDATE)                                                                        \
    GET(TimeFieldGetText) SET(TimeFieldSetText) VALIDATE(TimeFieldValidate)                                           \
    SET(DayFieldSetText) VALIDATE(DayFieldValidate)                                                                    \
    SET(MonthFieldSetText) VALIDATE(MonthFieldValidate)                                                                \
    GET(DateFieldGetText) SET(DateFieldSetText) VALIDATE(DateFieldValidate)                                           \
    GET(MDFieldGetText) SET(MDFieldSetText) VALIDATE(MDFieldValidate)                                                 \
    GET(YMFieldGetText) SET(YMFieldSetText) VALIDATE(YMFieldValidate)                                                 \
    GET(YearFieldGetText) SET(YearFieldSetText)                                                                       \
    GET(DateTimeFieldGetText)                                                                                         \
    GET(SecondFldGetText) SET(SecondFldSetText)                                                                       \
    GET(PercentFieldGetText) SET(PercentFieldSetText)                                                                 \
    SET(CustomerFieldSetText)                                                                                         \
    GET(DOGetText) SET(DOSetText)

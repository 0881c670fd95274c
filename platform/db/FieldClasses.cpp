/*
 * Turns a field type into a field object and makes the field, dataset and connection classes known
 * to the class registry. CreateFieldForType serves callers that hold a type value, while
 * registration serves creation by class name. The two routes are independent, so a new field class
 * with a type of its own needs both a case in the switch and an entry in FieldClasses.
 */
#include "platform/db/FieldClasses.h"

#include "platform/core/Exception.h"
#include "platform/db/AggregateField.h"
#include "platform/db/BlobFields.h"
#include "platform/db/BooleanField.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/NumericFields.h"
#include "platform/db/ObjectFields.h"
#include "platform/db/RemoteServer.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/StringField.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassRegistry.h"

namespace plat {

TField* CreateFieldForType(TFieldType type, TComponent* owner)
{
    // There is no default case: ftUnknown and any value without a case leave the switch and reach
    // the throw, so the function never returns null. Nothing here names the field or attaches it
    // to a dataset; that is left to the caller.
    switch (type) {
    case ftString: return new TStringField(owner);
    case ftSmallint: return new TSmallintField(owner);
    case ftInteger: return new TIntegerField(owner);
    case ftWord: return new TWordField(owner);
    case ftBoolean: return new TBooleanField(owner);
    case ftFloat: return new TFloatField(owner);
    case ftCurrency: return new TCurrencyField(owner);
    case ftBCD: return new TBCDField(owner);
    case ftDate: return new TDateField(owner);
    case ftTime: return new TTimeField(owner);
    case ftDateTime: return new TDateTimeField(owner);
    case ftBytes: return new TBytesField(owner);
    case ftVarBytes: return new TVarBytesField(owner);
    case ftAutoInc: return new TAutoIncField(owner);
    case ftBlob: return new TBlobField(owner);
    case ftMemo: return new TMemoField(owner);
    case ftGraphic: return new TGraphicField(owner);
    case ftLargeint: return new TLargeintField(owner);
    case ftADT: return new TADTField(owner);
    case ftArray: return new TArrayField(owner);
    case ftReference: return new TReferenceField(owner);
    case ftDataSet: return new TDataSetField(owner);
    case ftUnknown: break;
    }
    throw EDatabaseError(std::string("No field class holds the type ") + FieldTypeName(type));
}

const std::vector<const TClassInfo*>& FieldClasses()
{
    // Built on the first call, so the list does not depend on the order in which source files
    // initialise their statics. Besides the 22 classes created above it holds TAggregateField,
    // TBinaryField, TNumericField and TObjectField, which no type value selects.
    static const std::vector<const TClassInfo*> classes = {
        &TADTField::StaticClass(), &TAggregateField::StaticClass(), &TArrayField::StaticClass(),
        &TAutoIncField::StaticClass(), &TBCDField::StaticClass(), &TBinaryField::StaticClass(),
        &TBlobField::StaticClass(), &TBooleanField::StaticClass(), &TBytesField::StaticClass(),
        &TCurrencyField::StaticClass(), &TDateField::StaticClass(), &TDataSetField::StaticClass(),
        &TDateTimeField::StaticClass(), &TFloatField::StaticClass(), &TGraphicField::StaticClass(),
        &TIntegerField::StaticClass(), &TLargeintField::StaticClass(), &TMemoField::StaticClass(),
        &TNumericField::StaticClass(), &TObjectField::StaticClass(), &TReferenceField::StaticClass(),
        &TSmallintField::StaticClass(), &TStringField::StaticClass(), &TTimeField::StaticClass(),
        &TVarBytesField::StaticClass(), &TWordField::StaticClass(),
    };
    return classes;
}

void RegisterFieldClasses()
{
    for (const TClassInfo* info : FieldClasses())
        RegisterClass(*info);
}

void UnRegisterFieldClasses()
{
    // Walks the same list as RegisterFieldClasses, so an entry added to it is covered by both.
    for (const TClassInfo* info : FieldClasses())
        UnRegisterClass(*info);
}

void RegisterDbClasses()
{
    // The field classes are not among these; they need a call to RegisterFieldClasses as well.
    RegisterClasses({&TClientDataSet::StaticClass(), &TwwClientDataSet::StaticClass(), &TDataSource::StaticClass(),
                     &TwwDataSource::StaticClass(), &TLocalConnection::StaticClass(),
                     &TSocketConnection::StaticClass(), &TSimpleObjectBroker::StaticClass()});
}

} // namespace plat

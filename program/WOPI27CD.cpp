/*
 * Defines the program's data module: its class metadata, its record declaration and typed access
 * to its fields.
 */
#include "program/WOPI27CD.h"

#include "data/DataModule.h"
#include "platform/db/RecordDeclaration.h"
#include "platform/db/StringField.h"
#include "platform/rtti/ClassBuilder.h"

namespace qvx {

using namespace plat;

// Generated from WOPMB.rec.
TDeclarationTexts WOPI27Declarations();

const TClassInfo& TdmWOPI27::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TdmWOPI27, TdmOneRec>("TdmWOPI27").Build();
    return info;
}

TdmWOPI27::TdmWOPI27(TComponent* owner)
    : TdmOneRec(owner)
{
}

const TRecordDeclaration* TdmWOPI27::Declaration() const
{
    // Parsed once, at the first call; the pointer stays valid because the vector is static. Only
    // the first table is used, so the texts must hold at least one.
    static const std::vector<TRecordDeclaration> tables = ParseRecordDeclarations(WOPI27Declarations());
    return &tables.front();
}

TStringField& TdmWOPI27::cdsMainMB001() const
{
    // Looked up by component name on each call, so the name must match the component's.
    return OwnedComponent<TStringField>(*this, "cdsMainMB001");
}

TStringField& TdmWOPI27::cdsMainMB002() const
{
    return OwnedComponent<TStringField>(*this, "cdsMainMB002");
}

#ifndef QVX_LINE7
TStringField& TdmWOPI27::cdsMainMB011() const
{
    return OwnedComponent<TStringField>(*this, "cdsMainMB011");
}
#endif

} // namespace qvx

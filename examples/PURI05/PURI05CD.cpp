/*
 * Builds the run-time class description of TdmPURI05 and supplies its record declaration.
 */
#include "examples/PURI05/PURI05CD.h"

#include "platform/db/RecordDeclaration.h"
#include "platform/rtti/ClassBuilder.h"

namespace qvx {

using namespace plat;

// Generated from PURMB.rec.
TDeclarationTexts PURI05Declarations();

const TClassInfo& TdmPURI05::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TdmPURI05, TdmOneRec>("TdmPURI05").Build();
    return info;
}

TdmPURI05::TdmPURI05(TComponent* owner)
    : TdmOneRec(owner)
{
}

const TRecordDeclaration* TdmPURI05::Declaration() const
{
    // Parsed once, on the first call; the static vector keeps the returned pointer valid. front()
    // needs at least one table in the text.
    static const std::vector<TRecordDeclaration> tables = ParseRecordDeclarations(PURI05Declarations());
    return &tables.front();
}

} // namespace qvx

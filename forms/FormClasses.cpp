/*
 * Registers the three base form classes, then their form resources. A class added to FormClasses
 * also needs its own resource call in RegisterFormClasses, since the list does not cover
 * resources.
 */
#include "forms/FormClasses.h"

#include "forms/OneRecCF.h"
#include "forms/QVForm.h"
#include "forms/RadicalCF.h"

namespace qvx {

// Generated from QVForm.dfm, RadicalCF.dfm and OneRecCF.dfm.
void RegisterQVFormResources();
void RegisterRadicalCFResources();
void RegisterOneRecCFResources();

plat::TClassList FormClasses()
{
    static const plat::TClassInfo* const classes[] = {
        &TQVForm::StaticClass(), &TfrmRadical::StaticClass(), &TfrmOneRec::StaticClass()};
    return classes;
}

void RegisterFormClasses()
{
    plat::RegisterClassList(FormClasses());
    RegisterQVFormResources();
    RegisterRadicalCFResources();
    RegisterOneRecCFResources();
}

} // namespace qvx

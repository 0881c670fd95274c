/*
 * Registers the broker, data modules, database classes and compiled-in resources, and counts loads
 * of the field classes separately.
 */
#include "data/DataClasses.h"

#include "data/Brokers.h"
#include "data/OneRecCD.h"
#include "platform/db/FieldClasses.h"
#include "platform/rtti/ClassRegistry.h"

namespace qvx {

// Generated from RadicalCD.dfm (RadicalCD7.dfm in the 7.x line) and OneRecCD.dfm.
void RegisterDataModuleResources();

namespace {

// Two registrations need two removals: the count runs 1, 2, 1, 0, and only the first and last
// steps reach the platform.
int fieldClassLoads = 0;

} // namespace

plat::TClassList DataModuleClasses()
{
    static const plat::TClassInfo* const classes[] = {
        &TBrokers::StaticClass(), &TdmRadical::StaticClass(), &TdmOneRec::StaticClass()};
    return classes;
}

void RegisterDataClasses()
{
    plat::RegisterDbClasses();
    plat::RegisterClassList(DataModuleClasses());
    RegisterDataModuleResources();
}

void RegisterDataSetFieldClasses()
{
    if (fieldClassLoads++ == 0)
        plat::RegisterFieldClasses();
}

void UnRegisterDataSetFieldClasses()
{
    // The test for a positive count keeps a surplus call from driving it below zero.
    if (fieldClassLoads > 0 && --fieldClassLoads == 0)
        plat::UnRegisterFieldClasses();
}

} // namespace qvx

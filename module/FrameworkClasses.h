#pragma once

namespace qvx {

// Every class and resource of the platform and the framework that a
// program's forms and data modules are read with. The framework is one
// library shared by every module in the process, so its classes are
// registered once: each module registers when it is loaded and unregisters
// when it goes, and the last to go takes the framework's classes and
// resources (whose metadata lives in the framework library) out of the
// process-wide registries again, so that the library loaded anew brings
// new ones. An unregistration without a registration does nothing.
void RegisterFrameworkClasses();
void UnRegisterFrameworkClasses();

} // namespace qvx

#pragma once

namespace qvx {

// Every class and resource the module's forms and data modules are read
// with, from the platform's up to the program's own. Registering twice does
// nothing.
void RegisterModuleClasses();
// Takes the classes and resources whose metadata lives in this binary out of
// the process-wide registries again: a library loaded anew brings new ones.
void UnRegisterModuleClasses();

} // namespace qvx

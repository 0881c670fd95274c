#pragma once

namespace qvx {

// Every class and resource of the platform and the framework that a
// program's forms and data modules are read with. Registering twice does
// nothing.
void RegisterFrameworkClasses();
// Takes the framework's classes and resources, whose metadata lives in the
// module library, out of the process-wide registries again: a library loaded
// anew brings new ones.
void UnRegisterFrameworkClasses();

} // namespace qvx

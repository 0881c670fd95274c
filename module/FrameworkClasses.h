#pragma once

namespace qvx {

// Every class and resource of the platform and the framework that a
// program's forms and data modules are read with, and the glyph library
// their buttons draw from. The framework is one library shared by every
// module in the process, so its classes are registered once: each module
// registers when it is loaded and unregisters when it goes, and the last to
// go takes the framework's classes and resources (whose metadata lives in
// the framework library) out of the process-wide registries again, and lets
// the glyph library go, so that the library loaded anew brings new ones. An
// unregistration without a registration does nothing.
void RegisterFrameworkClasses();
// Binds the standard glyph library unless one is bound; a failure makes
// GetController refuse with its reason (ModuleLoadFailure).
void BindModuleGlyphLibrary();
void UnRegisterFrameworkClasses();

} // namespace qvx

#pragma once

namespace qvx {

// Every class and resource of the platform and the framework that a
// program's forms and data modules are read with, and the glyph library
// their buttons draw from. Registering twice does nothing.
void RegisterFrameworkClasses();
// Binds the standard glyph library unless one is bound; a failure makes
// GetController refuse with its reason (ModuleLoadFailure).
void BindModuleGlyphLibrary();
// Takes the framework's classes and resources, whose metadata lives in the
// module library, out of the process-wide registries again: a library loaded
// anew brings new ones. The glyph library is let go with them.
void UnRegisterFrameworkClasses();

} // namespace qvx

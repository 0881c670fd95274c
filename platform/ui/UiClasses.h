#pragma once

namespace plat {

// Registers the platform's components, controls and forms with the class
// registry, so that resources create them by name. Calling it again does nothing.
void RegisterUiClasses();

} // namespace plat

#pragma once

namespace qvx {

// Registers the framework's controls so that form resources can create them
// by class name.
void RegisterQvxControls();

} // namespace qvx

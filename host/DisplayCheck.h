#pragma once

#include <string>

namespace kestor {

// Why no window can be shown, or empty: without a display the toolkit
// would quietly draw off the screen and the session would wait for ever.
// A local X display ("[unix]:N") is checked by connecting to its socket.
std::string DisplayProblem();

} // namespace kestor

#pragma once

#include <string>

namespace plat {
class TForm;
}

namespace qvx {

// The property sheet of a file: a dialog with its name, folder, size, dates
// and version (the installed product version for the system's own
// libraries, which carry no version resource on this platform).
void ShowFileProperties(const std::string& fileName);
// The same dialog, not shown; the caller frees it.
plat::TForm* CreateFilePropertiesDialog(const std::string& fileName);

} // namespace qvx

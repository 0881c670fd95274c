#include "forms/ProgramForm.h"

namespace qvx {

TfrmRadicalClass frmRadicalClass = nullptr;

} // namespace qvx

/*
 * Defines the form class pointer, null until start-up code assigns it.
 */
#include "module/ProgramForm.h"

namespace qvx {

TfrmRadicalClass frmRadicalClass = nullptr;

} // namespace qvx

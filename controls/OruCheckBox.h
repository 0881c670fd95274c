#pragma once

#include "controls/BtChkBox.h"

namespace qvx {

// The selection panel's check box: a bitmap check box without additions.
class TOruCheckBox : public TBitCheckBox {
    PLAT_CLASS(TOruCheckBox)

    explicit TOruCheckBox(plat::TComponent* owner);
};

} // namespace qvx

#pragma once

#include "platform/ui/MaskEdit.h"

namespace qvx {

// A masked edit whose change notification can be held back, so that its
// owner may set texts of its own without hearing of them.
class TOruMaskEdit : public plat::TMaskEdit {
    PLAT_CLASS(TOruMaskEdit)

    explicit TOruMaskEdit(plat::TComponent* owner);

    bool ChangeSuppressed() const { return m_suppressChange; }
    void SetChangeSuppressed(bool suppressed) { m_suppressChange = suppressed; }

protected:
    void Change() override;

private:
    bool m_suppressChange = false;
};

} // namespace qvx

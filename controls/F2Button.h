#pragma once

#include "controls/GSpdBtn.h"
#include "controls/LookupMessage.h"

namespace qvx {

// The lookup button of an input control: a square button right beside the
// control that, when clicked, focuses the control and asks the control's
// form for its lookup window (WM_LOOKUPREQUEST), as F2 in the control would.
// Starts with the lookup picture (8), flat, aligning itself, 2 pixels apart.
class TF2Button : public TGSpeedButton {
    PLAT_CLASS(TF2Button)

    explicit TF2Button(plat::TComponent* owner);
    ~TF2Button() override;

    bool AutoAlign() const { return m_autoAlign; }
    void SetAutoAlign(bool autoAlign);
    plat::TWinControl* F2Control() const { return m_f2Control; }
    // Refused (nothing changes) when another button already serves the control.
    void SetF2Control(plat::TWinControl* control);
    int Gap() const { return m_gap; }
    void SetGap(int gap);

    // Height and width of the control, at its top, Gap right of its right edge.
    void AlignToControl();
    // False when a button owned by this button's parent already serves the
    // control; a button other than this one is reported in an error dialog.
    bool IsAttachmentUnique(plat::TWinControl* control) const;

    void Click() override;

protected:
    void Notification(plat::TComponent* component, plat::TOperation operation) override;

private:
    bool m_autoAlign = true;
    plat::TWinControl* m_f2Control = nullptr;
    std::uint8_t m_gap = 2;
};

} // namespace qvx

#pragma once

#include "platform/ui/PageControl.h"

namespace qvx {

// The page control of the program forms: it draws its own tabs, the active
// one in the active-caption colours and bold, the others in the
// inactive-caption colours. OnDrawTab, when assigned, draws them instead.
class TExtPageControl : public plat::TPageControl {
    PLAT_CLASS(TExtPageControl)

    explicit TExtPageControl(plat::TComponent* owner);

    // Tab indexes count only the pages whose tab is visible.
    void DrawTabDefault(int tabIndex, const plat::TRect& rect, bool active);

protected:
    void CreateParams(plat::TCreateParams& params) override;
    void DrawTab(int tabIndex, const plat::TRect& rect, bool active) override;
};

} // namespace qvx

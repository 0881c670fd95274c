#pragma once

#include "controls/LookupMessage.h"
#include "platform/ui/Form.h"

#include <string>
#include <vector>

namespace qvx::test {

// A form that notes the name of the control of every lookup request it gets.
class TLookupLogForm : public plat::TForm {
public:
    explicit TLookupLogForm(plat::TComponent* owner) : plat::TForm(owner) {}

    void WndProc(plat::TMessage& message) override
    {
        if (message.Msg == WM_LOOKUPREQUEST)
            Lookups.push_back(reinterpret_cast<plat::TComponent*>(message.LParam)->Name());
        plat::TForm::WndProc(message);
    }

    std::vector<std::string> Lookups;
};

} // namespace qvx::test

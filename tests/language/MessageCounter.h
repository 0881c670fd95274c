/*
 * Takes over the application's modal hook for the object's lifetime, so that a dialog is recorded
 * and clicked away instead of waiting for a user.
 */
#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qvx::testing {

// Answers every message dialog with OK and keeps its text, for as long as
// it lives.
class MessageCounter {
public:
    MessageCounter()
    {
        // The hook holds this object's address, which is why copying is deleted.
        m_previous = plat::Application().SetModalHook([this](plat::TCustomForm& form) {
            const auto* label = dynamic_cast<const plat::TControl*>(form.FindComponent("Message"));
            // A form without a Message control still counts, as an empty text.
            m_texts.push_back(label ? label->Caption() : std::string());
            plat::ClickButton(form, "OK");
        });
    }
    // Nested counters must end in reverse order, or an outdated hook comes back.
    ~MessageCounter() { plat::Application().SetModalHook(m_previous); }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    long Count(const std::string& text) const { return std::count(m_texts.begin(), m_texts.end(), text); }

private:
    plat::TModalHook m_previous;
    std::vector<std::string> m_texts;
};

} // namespace qvx::testing

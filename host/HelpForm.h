#pragma once

#include "platform/ui/Form.h"

#include <string>

namespace plat {
class TMemo;
}

namespace kestor {

// The help window (frmHelp): the installed page of a help key, shown as
// text in memHelp, in the language of the user interface. A key without a
// page says so and names the key. Closing only hides it; the next F1 shows
// it again with the new page.
class THelpForm : public plat::TForm {
public:
    THelpForm(plat::TComponent* owner, std::string clientPath, std::string uiCodePage);

    // Loads the page of PREFIX KEY; false when there is none (the window
    // then says so).
    bool LoadPage(const std::string& prefix, const std::string& key);
    std::string PageText() const;

private:
    std::string m_clientPath;
    std::string m_uiCodePage;
    std::string m_language;
    plat::TMemo* m_text = nullptr;
};

} // namespace kestor

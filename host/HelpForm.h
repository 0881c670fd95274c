#pragma once

#include "platform/ui/Form.h"

#include <string>

namespace plat {
class TButton;
class THtmlBrowser;
}

namespace kestor {

// The help window (frmHelp): the installed page of a help key, shown as
// HTML in brwHelp, in the language of the user interface, with its links
// and 后退/前进 (btnBack, btnForward; Alt+Left, Alt+Right). Pages come only
// from the installation's help folder of that language. A key without a
// page says so and names the key. Closing only hides it; the next F1 shows
// it again with the new page.
class THelpForm : public plat::TForm {
public:
    THelpForm(plat::TComponent* owner, std::string clientPath, std::string uiCodePage);

    // Loads the page of PREFIX KEY; false when there is none (the window
    // then says so).
    bool LoadPage(const std::string& prefix, const std::string& key);
    // The text of the page shown (UTF-8).
    std::string PageText() const;
    plat::THtmlBrowser& Browser() const { return *m_browser; }

private:
    plat::TButton* AddButton(const char* name, const char* caption, int left);
    std::string ErrorPage(const std::string& target, bool missing) const;
    void PageShown();

    std::string m_clientPath;
    std::string m_language;
    std::string m_requested;     // "PREFIX KEY" of the last F1
    std::string m_requestedFile; // its page, empty for a key that names none
    plat::THtmlBrowser* m_browser = nullptr;
    plat::TButton* m_back = nullptr;
    plat::TButton* m_forward = nullptr;
};

} // namespace kestor

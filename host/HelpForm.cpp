/*
 * Builds the help window around one HTML browser and keeps its caption and buttons in step with
 * the page. LoadPage records the request and then navigates; if that fails, the browser's OnError
 * handler has ErrorPage choose a message from the recorded request. PageShown runs after
 * navigation. The language is fixed in the constructor and decides the page folder, the character
 * set and the window's own texts.
 */
#include "host/HelpForm.h"

#include "host/HelpPages.h"
#include "platform/core/CodePage.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlBrowser.h"
#include "platform/ui/Panel.h"

namespace kestor {

namespace {

// How the pages of a language are shown: code page, font character set,
// and the window's own texts (UTF-8).
struct PageLanguage {
    int CodePage;
    int Charset;
    const char* Caption;
    const char* NoPage;
    const char* NoLinkedPage;
    const char* Outside;
    const char* Back;
    const char* Forward;
};

// Languages other than CHS and CHT get the English texts. The pointers refer to string literals,
// so a returned copy stays valid for as long as the program runs.
PageLanguage LanguageOf(const std::string& language)
{
    if (language == "CHS")
        return {plat::CP_GB, 134, "帮助", "没有这个帮助键的帮助页：", "没有这个帮助页：", "这个链接不在帮助之内：", "后退(&B)", "前进(&F)"};
    if (language == "CHT")
        return {950, 136, "說明", "沒有這個說明鍵的說明頁：", "沒有這個說明頁：", "這個連結不在說明之內：", "上一頁(&B)", "下一頁(&F)"};
    return {437, 0, "Help", "There is no help page for the key ", "There is no help page ", "This link leads out of the help: ", "&Back",
            "&Forward"};
}

} // namespace

THelpForm::THelpForm(plat::TComponent* owner, std::string clientPath, std::string uiCodePage)
    : plat::TForm(owner)
    , m_clientPath(std::move(clientPath))
    , m_language(HelpLanguage(uiCodePage))
{
    SetName("frmHelp");
    Font().SetCharset(LanguageOf(m_language).Charset);
    SetPosition(plat::TPosition::poScreenCenter);
    SetBounds(0, 0, 560, 440);
    auto* bar = new plat::TPanel(this);
    bar->SetName("pnlButtons");
    bar->SetParent(this);
    bar->SetAlign(plat::TAlign::alTop);
    bar->SetHeight(34);
    m_back = AddButton("btnBack", LanguageOf(m_language).Back, 6);
    m_back->SetParent(bar);
    // m_browser is read when the button is clicked, not when the handler is set, so the buttons
    // can be made before the browser.
    m_back->OnClick = [this](plat::TObject*) { m_browser->GoBack(); };
    m_forward = AddButton("btnForward", LanguageOf(m_language).Forward, 92);
    m_forward->SetParent(bar);
    m_forward->OnClick = [this](plat::TObject*) { m_browser->GoForward(); };
    m_browser = new plat::THtmlBrowser(this);
    m_browser->SetName("brwHelp");
    m_browser->SetParent(this);
    m_browser->SetAlign(plat::TAlign::alClient);
    m_browser->SetRoot(m_clientPath + "Help/" + m_language);
    // The answer is the HTML to show in place of the page. Only beMissing counts as a missing
    // page; other errors are reported as links that lead out of the help, unless the target is the
    // requested page itself.
    m_browser->OnError = [this](const std::string& target, plat::TBrowseError error) {
        return ErrorPage(target, error == plat::TBrowseError::beMissing);
    };
    m_browser->OnNavigate = [this](plat::TObject*) { PageShown(); };
    SetActiveControl(m_browser);
    // The page's title is the caption before the window first shows.
    m_browser->HandleNeeded();
    OnClose = [](plat::TObject*, plat::TCloseAction& action) { action = plat::TCloseAction::caHide; };
    // No page has been loaded yet, so the caption and the button states are set once by hand. This
    // needs both buttons and the browser to exist.
    PageShown();
}

plat::TButton* THelpForm::AddButton(const char* name, const char* caption, int left)
{
    auto* button = new plat::TButton(this);
    button->SetName(name);
    // The texts are UTF-8 here, while the caption takes the code page that goes with the font's
    // character set.
    button->SetCaption(plat::FromUtf8(caption, LanguageOf(m_language).CodePage));
    button->SetBounds(left, 4, 80, 26);
    return button;
}

bool THelpForm::LoadPage(const std::string& prefix, const std::string& key)
{
    // Both fields are set before Navigate, because ErrorPage reads them if the page fails to load.
    // Prefix "WOP" and key "11271002" give "WOP 11271002" for the message and "WOP11271002.html"
    // for the browser, which looks it up under its root.
    m_requested = prefix + " " + key;
    // A prefix or key that could name another path names no page at all.
    m_requestedFile = HelpPagePath(m_clientPath, m_language, prefix, key).empty() ? std::string() : prefix + key + ".html";
    return m_browser->Navigate(m_requestedFile);
}

std::string THelpForm::ErrorPage(const std::string& target, bool missing) const
{
    const PageLanguage language = LanguageOf(m_language);
    std::string body;
    // An empty target comes from a key that names no page: the message then gives the key alone,
    // without a path.
    if (target.empty() || target == m_requestedFile) {
        // The key and the target are put into HTML as text, so they are escaped; otherwise a "<"
        // in them would be read as markup.
        body = "<p>" + plat::THtmlBrowser::Escape(language.NoPage + m_requested) + "</p>";
        if (!target.empty())
            body += "<p>" + plat::THtmlBrowser::Escape((m_browser->Root() / target).string()) + "</p>";
    } else if (missing) {
        // A link of a page to a page that is not installed.
        body = "<p>" + plat::THtmlBrowser::Escape(language.NoLinkedPage + (m_browser->Root() / target).string()) + "</p>";
    } else {
        body = "<p>" + plat::THtmlBrowser::Escape(language.Outside + target) + "</p>";
    }
    return "<html><head><meta charset=\"utf-8\"><title>" + std::string(language.Caption) + "</title></head><body>"
        + body + "</body></html>";
}

void THelpForm::PageShown()
{
    const PageLanguage language = LanguageOf(m_language);
    const std::string title = m_browser->Title();
    // A page without a title gets the language's own word for help, so the window is not left with
    // an empty caption.
    SetCaption(plat::FromUtf8(title.empty() ? language.Caption : title, language.CodePage));
    m_back->SetEnabled(m_browser->CanGoBack());
    m_forward->SetEnabled(m_browser->CanGoForward());
}

std::string THelpForm::PageText() const
{
    return m_browser->PlainText();
}

} // namespace kestor

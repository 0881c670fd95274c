#include "host/HelpForm.h"

#include "host/HelpPages.h"
#include "host/HtmlText.h"
#include "platform/core/CodePage.h"
#include "platform/ui/Memo.h"

#include <fstream>
#include <sstream>

namespace kestor {

namespace {

// How the pages of a language are shown: code page, font character set,
// and the window's own texts (UTF-8) for a key without a page.
struct PageLanguage {
    int CodePage;
    int Charset;
    const char* Caption;
    const char* NoPage;
};

PageLanguage LanguageOf(const std::string& language)
{
    if (language == "CHS")
        return {plat::CP_GB, 134, "帮助", "没有这个帮助键的帮助页："};
    if (language == "CHT")
        return {950, 136, "說明", "沒有這個說明鍵的說明頁："};
    return {437, 0, "Help", "There is no help page for the key "};
}

} // namespace

THelpForm::THelpForm(plat::TComponent* owner, std::string clientPath, std::string uiCodePage)
    : plat::TForm(owner)
    , m_clientPath(std::move(clientPath))
    , m_uiCodePage(std::move(uiCodePage))
    , m_language(HelpLanguage(m_uiCodePage))
{
    SetName("frmHelp");
    Font().SetCharset(LanguageOf(m_language).Charset);
    SetPosition(plat::TPosition::poScreenCenter);
    SetBounds(0, 0, 520, 400);
    m_text = new plat::TMemo(this);
    m_text->SetName("memHelp");
    m_text->SetParent(this);
    m_text->SetAlign(plat::TAlign::alClient);
    m_text->SetReadOnly(true);
    m_text->SetWordWrap(true);
    m_text->SetScrollBars(plat::TScrollStyle::ssVertical);
    OnClose = [](plat::TObject*, plat::TCloseAction& action) { action = plat::TCloseAction::caHide; };
}

bool THelpForm::LoadPage(const std::string& prefix, const std::string& key)
{
    const std::string path = HelpPagePath(m_clientPath, m_language, prefix, key);
    std::ifstream in(path, std::ios::binary);
    std::string caption;
    std::vector<std::string> lines;
    if (!path.empty() && in) {
        std::stringstream html;
        html << in.rdbuf();
        HtmlText page = ReadHtmlText(html.str());
        caption = page.Title;
        lines = std::move(page.Lines);
    } else {
        caption = LanguageOf(m_language).Caption;
        lines.push_back(LanguageOf(m_language).NoPage + prefix + " " + key);
        if (!path.empty())
            lines.push_back(path);
    }
    const int codePage = LanguageOf(m_language).CodePage;
    SetCaption(plat::FromUtf8(caption, codePage));
    m_text->Lines().Clear();
    for (const std::string& line : lines)
        m_text->Lines().Add(plat::FromUtf8(line, codePage));
    return !path.empty() && in;
}

std::string THelpForm::PageText() const
{
    return m_text->Text();
}

} // namespace kestor

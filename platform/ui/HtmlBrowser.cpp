/*
 * Shows HTML pages from one folder, follows their links and keeps a history to go back and forward
 * in. Requests for pages and resources pass through Resolve, which refuses targets that end up
 * outside the root folder. Navigate and the history steps call Show, which reads the page or
 * builds an error page and hands it to the view through ShowHtml. SetRoot has to come first,
 * because with no root each target is refused. The page text is kept here as well, so pages can be
 * shown before the view exists.
 */
#include "platform/ui/HtmlBrowser.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Keys.h"

#include <fstream>
#include <sstream>

namespace plat {

namespace {

namespace fs = std::filesystem;

// A target that names a scheme ("http:", "file:", "javascript:") or a host
// ("//host/...") leads out of the folder whatever follows.
bool NamesSchemeOrHost(const std::string& target)
{
    if (target.rfind("//", 0) == 0)
        return true;
    const std::size_t colon = target.find(':');
    return colon != std::string::npos && target.find_first_of("/?#") > colon;
}

// Whether a normal, absolute path lies at or under the folder.
bool IsUnder(const fs::path& path, const fs::path& folder)
{
    // Compares whole path components, not characters, so "/a/helpers/x" is not under "/a/help".
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// Answers an empty string for a file that is too large, cannot be opened or has no content;
// callers cannot tell these cases apart.
std::string ReadSmallFile(const fs::path& file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > THtmlBrowser::kMaxFileSize)
        return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string();
}

std::string DefaultErrorPage(const std::string& target, TBrowseError error)
{
    // The target is escaped because it comes from a link or a caller and would otherwise be read
    // as markup.
    const char* what = error == TBrowseError::beMissing ? "There is no page " : "This link leads out of the help: ";
    return "<html><head><title>Help</title></head><body><p>" + std::string(what) + THtmlBrowser::Escape(target)
        + "</p></body></html>";
}

// How far a key scrolls the page (IHtmlViewPeer::Scroll); 0 for none.
int ScrollStep(std::uint16_t key)
{
    // The sign gives the direction and the size the distance: 1 for the arrows, 2 for Page Up and
    // Page Down, 3 for Home and End.
    switch (key) {
    case VK_UP: return -1;
    case VK_DOWN: return 1;
    case VK_PRIOR: return -2;
    case VK_NEXT: return 2;
    case VK_HOME: return -3;
    case VK_END: return 3;
    default: return 0;
    }
}

} // namespace

const TClassInfo& THtmlBrowser::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<THtmlBrowser, TWinControl>("THtmlBrowser").Build();
    return info;
}

THtmlBrowser::THtmlBrowser(TComponent* owner)
    : TWinControl(owner)
{
    SetTabStop(true);
}

THtmlBrowser::~THtmlBrowser() = default;

std::string THtmlBrowser::Escape(const std::string& text)
{
    // Works on one character at a time, so an ampersand added by a replacement is not escaped
    // again.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void THtmlBrowser::SetRoot(const fs::path& folder)
{
    std::error_code error;
    // Symbolic links inside the folder must not lead out of it: every
    // path is compared in its resolved form.
    m_root = fs::weakly_canonical(fs::absolute(folder), error);
    // History entries are relative to the old root and would name other pages under the new one.
    m_history.clear();
    m_current = 0;
    m_file.clear();
}

// An empty answer means refused. With the root "/help" and the base "/help/a", "../b.htm" gives
// "/help/b.htm", while "../../b.htm" gives "/b.htm" and is refused.
fs::path THtmlBrowser::Resolve(const std::string& target, const fs::path& base) const
{
    if (m_root.empty() || target.empty() || NamesSchemeOrHost(target) || target.find('\0') != std::string::npos)
        return {};
    const fs::path relative(target);
    if (relative.is_absolute())
        return {};
    std::error_code error;
    // Resolves dots and links before the comparison. The weak form accepts files that do not
    // exist, which lets Show tell a missing page from one outside the folder.
    fs::path file = fs::weakly_canonical(base / relative, error);
    if (error || !IsUnder(file, m_root))
        return {};
    return file;
}

fs::path THtmlBrowser::PageFolder() const
{
    // After an error page m_file is empty, so links and resources are then looked up from the
    // root.
    return m_file.empty() ? m_root : m_file.parent_path();
}

// Takes targets relative to the root and leaves the history alone, so Navigate and the history
// steps can share it. "a/b.htm#c" splits at position 7 into the page "a/b.htm" and the anchor "c".
bool THtmlBrowser::Show(const std::string& target)
{
    const std::size_t hash = target.find('#');
    const std::string page = target.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? std::string() : target.substr(hash + 1);
    const fs::path file = Resolve(page, m_root);
    std::error_code error;
    const bool isPage = !file.empty() && fs::is_regular_file(file, error);
    std::string html = isPage ? ReadSmallFile(file) : std::string();
    // A page that cannot be read or is empty is treated like one that is missing.
    if (html.empty()) {
        const TBrowseError kind = file.empty() ? TBrowseError::beOutside : TBrowseError::beMissing;
        m_file.clear();
        ShowHtml(OnError ? OnError(page, kind) : DefaultErrorPage(page, kind));
        return false;
    }
    // Set before the page is handed over, because Resource finds the page's images and styles
    // relative to this file.
    m_file = file;
    ShowHtml(std::move(html));
    // The anchor belongs to the new page, so the view needs the HTML before it can scroll.
    if (!anchor.empty() && m_view)
        m_view->ScrollToAnchor(anchor);
    return true;
}

void THtmlBrowser::ShowHtml(std::string html)
{
    m_html = std::move(html);
    if (m_view)
        m_view->SetHtml(m_html);
}

bool THtmlBrowser::Navigate(const std::string& target)
{
    const bool shown = Show(target);
    // Going somewhere new drops the entries ahead: with A, B, C and B current, a visit to D leaves
    // A, B, D. An empty history is skipped, since resize(1) would add a blank entry to it.
    if (!m_history.empty())
        m_history.resize(m_current + 1);
    // Targets that ended in an error page are recorded too.
    m_history.push_back(target);
    m_current = m_history.size() - 1;
    OnNavigate(this);
    return shown;
}

void THtmlBrowser::GoBack()
{
    if (!CanGoBack())
        return;
    --m_current;
    // The page is resolved and read again, so a file removed since the last visit now gives the
    // error page.
    Show(m_history[m_current]);
    OnNavigate(this);
}

void THtmlBrowser::GoForward()
{
    if (!CanGoForward())
        return;
    ++m_current;
    Show(m_history[m_current]);
    OnNavigate(this);
}

std::string THtmlBrowser::Title() const
{
    return m_view ? m_view->Title() : std::string();
}

std::string THtmlBrowser::PlainText() const
{
    return m_view ? m_view->PlainText() : std::string();
}

void THtmlBrowser::CreateHandle()
{
    // The inherited call comes first because the HTML view is created on the peer, which has to
    // exist by then.
    TWinControl::CreateHandle();
    m_view = WidgetSet().CreateHtmlView(*Peer(), *this);
    // Hands over whatever was shown before there was a view.
    m_view->SetHtml(m_html);
}

bool THtmlBrowser::WantsKey(std::uint16_t key, TShiftState shift) const
{
    // Claims the scroll keys only without Alt.
    return !(shift & ssAlt) && ScrollStep(key) != 0;
}

void THtmlBrowser::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The browser's own keys: Alt+Left back, Alt+Right forward; the view
    // never takes the keyboard, so the page scrolls from here.
    if ((shift & ssAlt) && (key == VK_LEFT || key == VK_RIGHT)) {
        // The key is used up even when there is nowhere to go in that direction.
        key == VK_LEFT ? GoBack() : GoForward();
        key = 0;
        return;
    }
    if (const int step = ScrollStep(key); step && !(shift & ssAlt) && m_view) {
        m_view->Scroll(step);
        key = 0;
        return;
    }
    // Before the view exists the scroll keys come here as well.
    TWinControl::KeyDown(key, shift);
}

void THtmlBrowser::LinkActivated(const std::string& href)
{
    // A link within the page only scrolls; it adds no history entry and does not fire OnNavigate.
    if (!href.empty() && href.front() == '#') {
        if (m_view)
            m_view->ScrollToAnchor(href.substr(1));
        return;
    }
    // Relative to the page shown, as a browser resolves it; what leads out
    // of the folder from there leads out of it from the root too.
    const std::size_t hash = href.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : href.substr(hash);
    const fs::path file = Resolve(href.substr(0, hash), PageFolder());
    // History entries are relative to the root, so the link is converted: "../b.htm#c" on the page
    // "guide/a.htm" becomes "b.htm#c". A refused link is passed on as written, so the error names
    // what the page contained.
    Navigate(file.empty() ? href : fs::relative(file, m_root).generic_string() + fragment);
}

// Follows the same folder rule and size limit as pages, and answers an empty string when there is
// nothing to give.
std::string THtmlBrowser::Resource(const std::string& href)
{
    const fs::path file = Resolve(href, PageFolder());
    std::error_code error;
    return !file.empty() && fs::is_regular_file(file, error) ? ReadSmallFile(file) : std::string();
}

} // namespace plat

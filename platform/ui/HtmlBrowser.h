#pragma once

#include "platform/ui/WinControl.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Why a page could not be shown.
enum class TBrowseError {
    beMissing, // no such file under the root folder
    beOutside, // a link out of the root folder, to another scheme or host
};

// What the browser shows for a page it cannot show: HTML (UTF-8) naming
// what was asked for.
using TBrowseErrorEvent = std::function<std::string(const std::string& target, TBrowseError error)>;

// An HTML browser over the files of one folder (help pages): pages come
// only from under its root, never from a script, a network or a path that
// leads out of it; links between pages and back/forward work as in a
// browser. The page text is UTF-8 HTML.
class THtmlBrowser : public TWinControl, private IHtmlViewClient {
    PLAT_CLASS(THtmlBrowser)

    explicit THtmlBrowser(TComponent* owner);
    ~THtmlBrowser() override;

    const std::filesystem::path& Root() const { return m_root; }
    void SetRoot(const std::filesystem::path& folder);

    // Shows the page at a path relative to the root (a "#name" at its end
    // scrolls there) and makes it the newest of the history; false when it
    // could not be shown (the error page stands then).
    bool Navigate(const std::string& target);
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const { return m_current + 1 < m_history.size(); }
    void GoBack();
    void GoForward();

    // The file shown (empty for an error page), its title and its text.
    const std::filesystem::path& CurrentFile() const { return m_file; }
    std::string Title() const;
    std::string PlainText() const;

    TBrowseErrorEvent OnError;
    // The history moved (a page was shown, back or forward).
    TNotifyEvent OnNavigate;

    // Text made safe to stand in an HTML page (error pages name what was
    // asked for, which may hold markup).
    static std::string Escape(const std::string& text);

    // Bytes a page may read: at most this many per file.
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;

protected:
    void CreateHandle() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;

private:
    void LinkActivated(const std::string& href) override;
    std::string Resource(const std::string& href) override;

    // The file a target names relative to the base folder, when it lies
    // under the root; empty otherwise.
    std::filesystem::path Resolve(const std::string& target, const std::filesystem::path& base) const;
    // Where the links of the page shown start from.
    std::filesystem::path PageFolder() const;
    bool Show(const std::string& target);
    void ShowHtml(std::string html);

    std::filesystem::path m_root;
    std::filesystem::path m_file;
    std::string m_html;
    // Targets relative to the root, so that back and forward find a page
    // again from wherever the history stands.
    std::vector<std::string> m_history;
    std::size_t m_current = 0;
    std::unique_ptr<IHtmlViewPeer> m_view;
};

} // namespace plat

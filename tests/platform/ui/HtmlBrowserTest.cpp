// The HTML browser over a folder of pages: links, history, and nothing from
// outside its folder, whatever a page or a link names.
#include "platform/ui/HtmlBrowser.h"
#include "platform/ui/qt/QtHtmlView.h"
#include "platform/ui/qt/QtPeer.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Builds a small help folder on disk for each test, with one file beside it that must stay out of
// reach, and shows a browser rooted in that folder.
class HtmlBrowserTest : public test::FormFixture {
protected:
    HtmlBrowserTest()
        : m_folder(fs::temp_directory_path() / ("html_browser_test_" + std::to_string(getpid())))
    {
        // The process id keeps parallel runs apart. Clearing the folder first matters because an
        // id can come round again, and creating the symbolic link would throw if an old one were
        // still there.
        fs::remove_all(m_folder);
        // The two pages link to each other from different levels, so a link resolves correctly
        // only against the page that holds it, not against the root.
        Write("help/a.html", "<html><head><title>Page A</title></head><body><p>alpha</p>"
                             "<a href=\"sub/b.html#end\">b</a></body></html>");
        Write("help/sub/b.html", "<html><head><title>Page B</title></head><body><p>beta</p>"
                                 "<a href=\"../a.html\">a</a><a name=\"end\">end</a></body></html>");
        Write("help/picture.png", "PNG bytes");
        Write("secret.html", "<html><body>classified</body></html>");
        // The link's own path lies inside the root while the file it points to does not, so
        // comparing the names alone would let it through.
        fs::create_symlink(m_folder / "secret.html", m_folder / "help/link.html");
        // One byte over the limit, the smallest size that must be turned down.
        Write("help/huge.html", std::string(THtmlBrowser::kMaxFileSize + 1, 'x'));
        browser = Add<THtmlBrowser>(0, 0);
        browser->SetBounds(0, 0, 300, 200);
        browser->SetRoot(m_folder / "help");
        form->Show();
    }
    ~HtmlBrowserTest() override { fs::remove_all(m_folder); }

    void Write(const std::string& name, const std::string& text)
    {
        // Creates the parent folders first, as opening a file does not. The stream is a temporary,
        // so it is flushed and closed by the end of the statement and the page can be read at
        // once.
        fs::create_directories((m_folder / name).parent_path());
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    // The toolkit's view inside the control, as the user's clicks reach it.
    qt::HtmlBrowserWidget& View()
    {
        return *qt::WidgetOf(*browser)->findChild<qt::HtmlBrowserWidget*>();
    }
    // Emits the view's signal directly, which spares the tests from finding the link's position on
    // screen. The address is passed as a page would write it, still relative.
    void Click(const char* href) { emit View().anchorClicked(QUrl(QString::fromUtf8(href))); }

    fs::path m_folder;
    THtmlBrowser* browser;
};

TEST_F(HtmlBrowserTest, OnlyPagesUnderTheRootAreShown)
{
    // Refused targets fall into two groups with different messages: those that leave the root or
    // name another scheme or host, and those inside it that cannot be shown, such as a missing
    // file, a folder or an oversized page.
    const struct {
        const char* Target;
        bool Shown;
        const char* Text; // what the view shows
    } cases[] = {
        {"a.html", true, "alpha"},
        {"sub/b.html#end", true, "beta"},
        {"sub/../a.html", true, "alpha"},
        {"missing.html", false, "There is no page missing.html"},
        {"../secret.html", false, "leads out of the help"},
        {"link.html", false, "leads out of the help"}, // a symbolic link out of the folder
        {"huge.html", false, "There is no page"},
        {"sub", false, "There is no page"},
        {"http://example.com/a.html", false, "leads out of the help"},
        {"file:///etc/passwd", false, "leads out of the help"},
        {"javascript:alert(1)", false, "leads out of the help"},
        {"//host/share/a.html", false, "leads out of the help"},
    };
    for (const auto& c : cases) {
        // A refused target returns false and still replaces the text shown, which is why the next
        // check looks for the error message in the view.
        EXPECT_EQ(browser->Navigate(c.Target), c.Shown) << c.Target;
        EXPECT_NE(browser->PlainText().find(c.Text), std::string::npos) << c.Target << ": " << browser->PlainText();
        EXPECT_EQ(browser->PlainText().find("classified"), std::string::npos) << c.Target;
    }
    // An absolute path is no page of the folder even when it lies in it.
    EXPECT_FALSE(browser->Navigate((m_folder / "help/a.html").string()));
}

TEST_F(HtmlBrowserTest, LinksFollowFromThePageAndTheHistoryGoesBackAndForward)
{
    int moves = 0;
    browser->OnNavigate = [&](TObject*) { ++moves; };
    ASSERT_TRUE(browser->Navigate("a.html"));
    EXPECT_EQ(browser->Title(), "Page A");
    EXPECT_FALSE(browser->CanGoBack());
    Click("sub/b.html#end");
    EXPECT_EQ(browser->Title(), "Page B");
    Click("../a.html"); // relative to sub/, where b.html stands
    EXPECT_EQ(browser->Title(), "Page A");
    // One for the Navigate call and one for each of the two clicks.
    EXPECT_EQ(moves, 3);
    browser->GoBack();
    EXPECT_EQ(browser->Title(), "Page B");
    // The key goes to the form, not the browser. The history is a, b, a with b shown, so this step
    // lands on the first entry and nothing is left behind it.
    test::KeyClick(*form, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(browser->Title(), "Page A");
    EXPECT_FALSE(browser->CanGoBack());
    EXPECT_TRUE(browser->CanGoForward());
    browser->GoForward();
    EXPECT_EQ(browser->Title(), "Page B");
    // A new page drops what lay ahead of the one shown.
    Click("http://example.com/");
    // The refused link becomes an entry of its own: it replaces the page that lay ahead of b, and
    // after going back to b it is what lies ahead.
    EXPECT_NE(browser->PlainText().find("leads out of the help"), std::string::npos);
    EXPECT_FALSE(browser->CanGoForward());
    browser->GoBack();
    EXPECT_EQ(browser->Title(), "Page B");
    EXPECT_TRUE(browser->CanGoForward());
}

// The view never takes the keyboard: the control scrolls it.
TEST_F(HtmlBrowserTest, KeysScrollTheLongPage)
{
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "<p>line " + std::to_string(i) + "</p>";
    Write("help/long.html", "<html><body>" + lines + "</body></html>");
    ASSERT_TRUE(browser->Navigate("long.html"));
    form->SetActiveControl(browser);
    QScrollBar* bar = View().verticalScrollBar();
    // Without anything to scroll, the checks below would prove nothing, so the test stops here if
    // the 200 paragraphs fit into the view.
    ASSERT_GT(bar->maximum(), 0);
    test::KeyClick(*browser, Qt::Key_Down);
    const int afterLine = bar->value();
    EXPECT_GT(afterLine, 0);
    // Each key starts from where the last one left the bar, so the order of these steps matters.
    test::KeyClick(*browser, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), afterLine);
    test::KeyClick(*browser, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    test::KeyClick(*browser, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

// Asked the way a page's <img> or <link> asks: through the document, whose
// own fallback would read any local file the browser refused.
TEST_F(HtmlBrowserTest, ResourcesComeOnlyFromTheFolder)
{
    ASSERT_TRUE(browser->Navigate("sub/b.html"));
    // Addresses resolve against the page shown, sub/b.html, so "../picture.png" means
    // help/picture.png. A refused resource comes back as an empty array.
    const auto load = [&](const QString& href, int type = QTextDocument::ImageResource) {
        return View().document()->resource(type, QUrl(href)).toByteArray();
    };
    EXPECT_EQ(load("../picture.png"), QByteArray("PNG bytes"));
    EXPECT_EQ(load("../picture.png", QTextDocument::StyleSheetResource), QByteArray("PNG bytes"));
    const QString outside = QString::fromStdString((m_folder / "secret.html").string());
    // The same outside file is asked for by a relative path, through the symbolic link, by
    // absolute path and as a file URL, followed by two addresses on another host. The file has
    // content, so an empty answer shows that it was not read.
    for (const QString& href : {QString("../../secret.html"), QString("../link.html"), outside,
                                QUrl::fromLocalFile(outside).toString(), QString("http://example.com/picture.png"),
                                QString("//example.com/picture.png")})
        EXPECT_TRUE(load(href).isEmpty()) << href.toStdString();
}

TEST_F(HtmlBrowserTest, ErrorPagesComeFromTheOwnerAndEscapeWhatWasAsked)
{
    std::vector<TBrowseError> errors;
    // The handler's return value is the page that gets shown, so the owner has to escape the
    // target itself before putting it into markup.
    browser->OnError = [&](const std::string& target, TBrowseError error) {
        errors.push_back(error);
        return "<html><body><p>none: " + THtmlBrowser::Escape(target) + "</p></body></html>";
    };
    EXPECT_FALSE(browser->Navigate("<b>x</b>.html"));
    // The plain text must hold the tags as typed. Unescaped, they would be taken as markup and the
    // text would read "none: x.html".
    EXPECT_NE(browser->PlainText().find("none: <b>x</b>.html"), std::string::npos) << browser->PlainText();
    EXPECT_FALSE(browser->Navigate("../secret.html"));
    // Comparing the whole list also checks that each failed call reports exactly once, and in
    // order.
    EXPECT_EQ(errors, (std::vector<TBrowseError>{TBrowseError::beMissing, TBrowseError::beOutside}));
}

} // namespace
} // namespace plat

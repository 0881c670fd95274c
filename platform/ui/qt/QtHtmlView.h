#pragma once

#include "platform/ui/WidgetSet.h"

#include <QPointer>
#include <QTextBrowser>

namespace plat::qt {

// QTextBrowser that fetches nothing itself: every resource a page names is
// asked of the control, and links only report their target.
class HtmlBrowserWidget final : public QTextBrowser {
public:
    HtmlBrowserWidget(QWidget* parent, IHtmlViewClient& client);

    QVariant loadResource(int type, const QUrl& name) override;
    // The control is gone; the widget waits for its deletion.
    void Detach() { m_client = nullptr; }

private:
    IHtmlViewClient* m_client;
};

class QtHtmlView final : public IHtmlViewPeer {
public:
    QtHtmlView(QWidget& window, IHtmlViewClient& client);
    ~QtHtmlView() override;

    void SetHtml(const std::string& html) override;
    void ScrollToAnchor(const std::string& name) override;
    void Scroll(int step) override;
    std::string Title() const override;
    std::string PlainText() const override;

private:
    QPointer<HtmlBrowserWidget> m_browser;
};

} // namespace plat::qt

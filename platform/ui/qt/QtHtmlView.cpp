#include "platform/ui/qt/QtHtmlView.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace plat::qt {

namespace {

std::string ToUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

HtmlBrowserWidget::HtmlBrowserWidget(QWidget* parent, IHtmlViewClient& client)
    : QTextBrowser(parent)
    , m_client(&client)
{
    // Following a link is the control's decision, never the browser's.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The window keeps the keyboard (the controls' own focus); the wheel and
    // the mouse reach the view directly.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) {
                if (m_client)
                    m_client->LinkActivated(ToUtf8(url.toString()));
            });
}

QVariant HtmlBrowserWidget::loadResource(int, const QUrl& name)
{
    const std::string bytes = m_client ? m_client->Resource(ToUtf8(name.toString())) : std::string();
    // An empty answer, never a null one: on a null answer the document
    // reads the local file itself, wherever it lies.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QtHtmlView::QtHtmlView(QWidget& window, IHtmlViewClient& client)
    : m_browser(new HtmlBrowserWidget(&window, client))
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->show();
}

QtHtmlView::~QtHtmlView()
{
    // The browser must not call a control that is gone.
    if (m_browser) {
        m_browser->Detach();
        m_browser->deleteLater();
    }
}

void QtHtmlView::SetHtml(const std::string& html)
{
    if (m_browser)
        m_browser->setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
}

void QtHtmlView::ScrollToAnchor(const std::string& name)
{
    if (m_browser)
        m_browser->scrollToAnchor(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

void QtHtmlView::Scroll(int step)
{
    if (!m_browser)
        return;
    using A = QAbstractSlider::SliderAction;
    static constexpr A kActions[] = {A::SliderToMinimum, A::SliderPageStepSub, A::SliderSingleStepSub, A::SliderNoAction,
                                     A::SliderSingleStepAdd, A::SliderPageStepAdd, A::SliderToMaximum};
    if (step >= -3 && step <= 3)
        m_browser->verticalScrollBar()->triggerAction(kActions[step + 3]);
}

std::string QtHtmlView::Title() const
{
    return m_browser ? ToUtf8(m_browser->documentTitle()) : std::string();
}

std::string QtHtmlView::PlainText() const
{
    return m_browser ? ToUtf8(m_browser->toPlainText()) : std::string();
}

} // namespace plat::qt

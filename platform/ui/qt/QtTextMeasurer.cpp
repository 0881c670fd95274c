#include "platform/ui/qt/QtTextMeasurer.h"

#include "platform/ui/qt/QtSurface.h"

namespace plat::qt {

TSize QtTextMeasurer::Extent(const std::u16string& text, const FontSpec& font)
{
    const bool sameFont = m_metrics && m_metrics->Spec == font;
    if (sameFont && m_hasLast && text == m_lastText)
        return m_lastExtent;
    const QFontMetrics& metrics = MetricsOf(font);
    m_lastExtent = {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
    m_lastText = text;
    m_hasLast = true;
    return m_lastExtent;
}

const QFontMetrics& QtTextMeasurer::MetricsOf(const FontSpec& font)
{
    if (!m_metrics || !(m_metrics->Spec == font))
        m_metrics.emplace(Metrics{font, QFontMetrics(ToQFont(font))});
    return m_metrics->Font;
}

} // namespace plat::qt

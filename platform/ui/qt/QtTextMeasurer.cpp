/*
 * Measures texts for the surface, answering a repeated question at once and otherwise taking the
 * font's metrics from a few kept ones.
 */
#include "platform/ui/qt/QtTextMeasurer.h"

#include "platform/ui/qt/QtSurface.h"

namespace plat::qt {

TSize QtTextMeasurer::Extent(const std::u16string& text, const FontSpec& font)
{
    if (m_lastFont && *m_lastFont == font && text == m_lastText)
        return m_lastExtent;
    const QFontMetrics& metrics = MetricsOf(font);
    // An empty text has width 0 but still the font's full height.
    m_lastExtent = {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
    m_lastFont = font;
    m_lastText = text;
    return m_lastExtent;
}

const QFontMetrics& QtTextMeasurer::MetricsOf(const FontSpec& font)
{
    for (const std::optional<Metrics>& kept : m_fonts)
        if (kept && kept->Spec == font)
            return kept->Font;
    // Slots are refilled in turn whatever their last use: the fifth different font replaces the
    // first.
    std::optional<Metrics>& slot = m_fonts[m_nextFont];
    m_nextFont = (m_nextFont + 1) % kFonts;
    slot.emplace(Metrics{font, QFontMetrics(ToQFont(font))});
    return slot->Font;
}

} // namespace plat::qt

#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Surface.h"

#include <QFontMetrics>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace plat::qt {

// Measures texts for a surface. Auto-sized labels measure their caption on
// every change of caption and font, so a form given new texts asks for a few
// fonts in turn (each label's old one and its new one) and often for the same
// text twice in a row (a font change that leaves the face as it was): the
// metrics of the last few fonts are kept, and the last answer with its
// question.
class QtTextMeasurer {
public:
    TSize Extent(const std::u16string& text, const FontSpec& font);

private:
    struct Metrics {
        FontSpec Spec;
        QFontMetrics Font;
    };
    static constexpr std::size_t kFonts = 4;
    const QFontMetrics& MetricsOf(const FontSpec& font);

    std::array<std::optional<Metrics>, kFonts> m_fonts;
    std::size_t m_nextFont = 0;
    std::optional<FontSpec> m_lastFont;
    std::u16string m_lastText;
    TSize m_lastExtent;
};

} // namespace plat::qt

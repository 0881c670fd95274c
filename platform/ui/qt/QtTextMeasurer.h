#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Surface.h"

#include <QFont>
#include <QFontMetrics>

#include <optional>
#include <string>

namespace plat::qt {

// Measures texts for a surface. Auto-sized labels measure their caption on
// every change of caption and font, so a form given new texts asks for the
// same font many times and often for the same text twice in a row (a font
// change that leaves the face as it was): the font's metrics are kept until
// another font is asked for, and the last answer is kept with its question.
class QtTextMeasurer {
public:
    TSize Extent(const std::u16string& text, const FontSpec& font);

private:
    struct Metrics {
        FontSpec Spec;
        QFontMetrics Font;
    };
    const QFontMetrics& MetricsOf(const FontSpec& font);

    std::optional<Metrics> m_metrics;
    std::u16string m_lastText;
    TSize m_lastExtent;
    bool m_hasLast = false;
};

} // namespace plat::qt

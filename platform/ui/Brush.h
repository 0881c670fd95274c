/*
 * Holds the colour and style of a fill and reports changes through OnChange. SetColor also makes
 * the brush solid, so a clear style has to be set after the colour. Assign keeps the target's own
 * OnChange and reports even when nothing differs.
 */
#pragma once

#include "platform/ui/Color.h"

#include <functional>

namespace plat {

enum class TBrushStyle { bsSolid, bsClear };

// The fill of a canvas: areas, and the background behind text.
class TBrush {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color)
    {
        // The style belongs to the test: setting an unchanged colour must still turn a clear brush
        // solid.
        if (color == m_color && m_style == TBrushStyle::bsSolid)
            return;
        m_color = color;
        m_style = TBrushStyle::bsSolid;
        Changed();
    }
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style)
    {
        if (style == m_style)
            return;
        m_style = style;
        Changed();
    }
    void Assign(const TBrush& other)
    {
        m_color = other.m_color;
        m_style = other.m_style;
        Changed();
    }

    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }

    TColor m_color = clWhite;
    TBrushStyle m_style = TBrushStyle::bsSolid;
};

} // namespace plat

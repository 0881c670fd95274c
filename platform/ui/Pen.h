/*
 * Holds the colour, width and style of a pen and calls OnChange after a change, so that whoever
 * uses the pen can react.
 */
#pragma once

#include "platform/ui/Color.h"

#include <functional>

namespace plat {

enum class TPenStyle { psSolid, psDot, psClear };

// The line of a canvas: outlines and lines.
class TPen {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { Set(m_color, color); }
    int Width() const { return m_width; }
    // The width is raised to 1 before the comparison, so SetWidth(0) on a pen of width 1 reports
    // nothing.
    void SetWidth(int width) { Set(m_width, width < 1 ? 1 : width); }
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle style) { Set(m_style, style); }
    // Leaves OnChange itself uncopied, and calls it once, even when the values were already equal.
    void Assign(const TPen& other)
    {
        m_color = other.m_color;
        m_width = other.m_width;
        m_style = other.m_style;
        if (OnChange)
            OnChange();
    }

    std::function<void()> OnChange;

private:
    // Stays silent when the value is the same; otherwise stores first, so the callback reads the
    // new value.
    template <class T>
    void Set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        if (OnChange)
            OnChange();
    }

    TColor m_color = clBlack;
    int m_width = 1;
    TPenStyle m_style = TPenStyle::psSolid;
};

} // namespace plat

#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// A font as the drawing backend sees it: the face name already decoded.
struct FontSpec {
    std::string Family; // UTF-8
    int PixelHeight = 13;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const FontSpec&) const = default;
};

// Parts of standard controls that the backend draws in the look of the
// desktop's widget style.
enum class ThemeElement {
    PushButton,
    ToolButton,
    CheckBox,
    RadioButton,
    EditFrame,
    TabPane,
    Tab,
    HeaderSection,
    ComboBox,
    PanelRaised,
    PanelLowered,
    SizeGrip,
};

struct ThemeState {
    bool Enabled = true;
    bool Pressed = false;
    bool Checked = false;
    bool Mixed = false;
    bool Focused = false;
    bool Hot = false;
    bool Flat = false;
    bool Default = false;
    bool Selected = false;
};

// One 24-bit drawing surface (an off-screen image, or the back buffer of a
// window while it paints). Coordinates are relative to the current origin
// and drawing stays inside the current clip rectangle.
class ISurface {
public:
    virtual ~ISurface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // New contents are white.
    virtual void SetSize(int width, int height) = 0;

    virtual void SetOrigin(TPoint origin) = 0;
    virtual TPoint Origin() const = 0;
    // In coordinates relative to the origin; an empty rectangle clips nothing away.
    virtual void SetClip(const TRect& clip) = 0;
    virtual void ClearClip() = 0;
    virtual TRect Clip() const = 0;

    // RGB colours throughout (never system colours).
    virtual TColor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    virtual void FillRect(const TRect& rect, TColor color) = 0;
    virtual void Line(TPoint from, TPoint to, TColor color, int width, bool dotted) = 0;
    virtual void Ellipse(const TRect& rect, TColor pen, int penWidth, TColor brush, bool fill) = 0;
    virtual TSize TextExtent(const std::u16string& text, const FontSpec& font) const = 0;
    virtual void TextOut(int x, int y, const std::u16string& text, const FontSpec& font, TColor color) = 0;
    // Copies (and scales) a rectangle of another surface.
    virtual void CopyFrom(const TRect& dest, const ISurface& source, const TRect& sourceRect) = 0;
    virtual void DrawThemed(ThemeElement element, const TRect& rect, const ThemeState& state) = 0;

    virtual std::unique_ptr<ISurface> Clone() const = 0;
    // Image files in any format the backend reads (BMP, PNG, ...). false when unreadable.
    virtual bool Load(const std::string& path) = 0;
    virtual bool LoadBytes(const std::vector<std::uint8_t>& data) = 0;
    virtual bool Save(const std::string& path, const char* format) const = 0;
};

} // namespace plat

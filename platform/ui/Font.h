#pragma once

#include "platform/classes/Persistent.h"
#include "platform/ui/Color.h"
#include "platform/ui/Surface.h"

#include <functional>
#include <string>

namespace plat {

// Character sets a font can ask for; they decide the code page of the text
// drawn with the font.
enum : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
};
using TFontCharset = int;

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };
using TFontStyles = unsigned;

// 936 for GB2312, 950 for Big5, otherwise the process ANSI code page.
int CharsetCodePage(TFontCharset charset);
// Text bytes as a font of that character set shows them, and back.
std::u16string DecodeText(const std::string& bytes, TFontCharset charset);
std::string EncodeText(const std::u16string& text, TFontCharset charset);

constexpr int kScreenPixelsPerInch = 96;

// A font description. Height is the primary measure (negative: the character
// height in pixels, as form resources store it); Size is the same in points.
class TFont : public TPersistent {
    PLAT_CLASS(TFont)

    TFont();
    ~TFont() override;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    int Height() const { return m_height; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // Copies every attribute, then notifies once.
    void Assign(const TFont& other);
    void Assign(const TPersistent& source) override;
    bool SameAs(const TFont& other) const;

    // What the drawing backend needs: the face decoded by the font's own
    // character set and the height in pixels.
    FontSpec Spec() const;
    int CodePage() const { return CharsetCodePage(m_charset); }

    // Called after every change (the owner repaints or re-measures).
    std::function<void()> OnChange;

private:
    void Changed();

    std::string m_name;
    int m_height;
    TFontStyles m_style = 0;
    TFontCharset m_charset = DEFAULT_CHARSET;
    TColor m_color = clWindowText;
};

} // namespace plat

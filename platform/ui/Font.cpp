/*
 * Holds a font description and supplies what text drawing needs from it: a code page for
 * converting byte strings and a pixel-sized spec for the backend. The property setters ignore a
 * value equal to the current one; otherwise they store it and call OnChange through Changed. Size
 * has no storage of its own and converts to and from the height at 96 pixels per inch. The
 * character set governs the face name as well as the text, since both are kept as bytes.
 */
#include "platform/ui/Font.h"

#include "platform/core/CodePage.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/GraphicsTypes.h"

#include <cmath>
#include <cstdlib>

namespace plat {

int CharsetCodePage(TFontCharset charset)
{
    switch (charset) {
    case GB2312_CHARSET:
        return 936;
    case CHINESEBIG5_CHARSET:
        return 950;
    default:
        return AnsiCodePage();
    }
}

std::u16string DecodeText(const std::string& bytes, TFontCharset charset)
{
    return ToUtf16(bytes, CharsetCodePage(charset));
}

std::string EncodeText(const std::u16string& text, TFontCharset charset)
{
    return FromUtf16(text, CharsetCodePage(charset));
}

const TClassInfo& TFont::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TFont, TPersistent>("TFont")
        .Ordinal("Charset", &TFont::Charset, &TFont::SetCharset, FontCharsetTypeInfo(), std::int64_t(DEFAULT_CHARSET))
        .Ordinal("Color", &TFont::Color, &TFont::SetColor, ColorTypeInfo(), std::int64_t(clWindowText))
        .Integer("Height", &TFont::Height, &TFont::SetHeight)
        .String("Name", &TFont::Name, &TFont::SetName)
        .Integer("Size", &TFont::Size, &TFont::SetSize).Stored(false)
        .Ordinal("Style", &TFont::Style, &TFont::SetStyle, FontStylesTypeInfo(), std::int64_t(0))
        .Build();
    return info;
}

// A height of -11 reads back as 8 points: 11 * 72 / 96 is 8.25, which rounds to 8.
TFont::TFont()
    : m_name("MS Sans Serif")
    , m_height(-11)
{
}

TFont::~TFont() = default;

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const std::string& name)
{
    // An empty name is ignored, so the font keeps a usable face name at all times.
    if (name.empty() || name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

int TFont::Size() const
{
    return -int(std::lround(double(m_height) * 72.0 / kScreenPixelsPerInch));
}

void TFont::SetSize(int points)
{
    SetHeight(-int(std::lround(double(points) * kScreenPixelsPerInch / 72.0)));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == m_charset)
        return;
    // The bytes of m_name stay as they are; Spec decodes them differently from now on.
    m_charset = charset;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::Assign(const TPersistent& source)
{
    if (const auto* font = dynamic_cast<const TFont*>(&source))
        Assign(*font);
    else
        TPersistent::Assign(source);
}

void TFont::Assign(const TFont& other)
{
    // This also covers assigning a font to itself. The fields are then written directly, because
    // going through the setters would notify once for each.
    if (SameAs(other))
        return;
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_charset = other.m_charset;
    m_color = other.m_color;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return m_name == other.m_name && m_height == other.m_height && m_style == other.m_style
        && m_charset == other.m_charset && m_color == other.m_color;
}

// Height -11 gives 11 pixels and height 20 gives 16; height 0 gives 1, the smallest size passed
// on.
FontSpec TFont::Spec() const
{
    FontSpec spec;
    std::u16string face = DecodeText(m_name, m_charset);
    spec.Family = Utf16ToUtf8(face);
    // A positive height includes the internal leading; about a fifth of the
    // cell in the desktop's common faces.
    spec.PixelHeight = m_height < 0 ? -m_height : std::max(1, m_height * 4 / 5);
    spec.Bold = m_style & fsBold;
    spec.Italic = m_style & fsItalic;
    spec.Underline = m_style & fsUnderline;
    spec.StrikeOut = m_style & fsStrikeOut;
    return spec;
}

} // namespace plat

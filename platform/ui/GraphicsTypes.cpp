/*
 * Builds the type descriptions for colors, cursors, font charsets and font styles. The three
 * integer types also register a table that pairs values with identifiers, while the font styles
 * are a set over an enumeration. Each description is a function-local static, so it is built on
 * the first call and later calls answer the same object.
 */
#include "platform/ui/GraphicsTypes.h"

#include "platform/rtti/IdentMap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace plat {

namespace {

// Answers the type it was given, so that a static initializer can run the registration as a side
// effect. The map is taken by value and moved on.
const TTypeInfo& WithIdents(const TTypeInfo& type, std::vector<TIdentMapEntry> map)
{
    RegisterIntegerConsts(type, std::move(map));
    return type;
}

} // namespace

const TTypeInfo& ColorTypeInfo()
{
    // The description has to be declared before the reference below, whose initializer registers
    // it.
    static const TTypeInfo type(TTypeKind::Integer, "TColor");
    // Initializing this static is what registers the names, exactly once however often the
    // function is called. A color constant added elsewhere has no name here until it is added to
    // the table.
    static const TTypeInfo& registered = WithIdents(type, {
        {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
        {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
        {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
        {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
        {clNone, "clNone"}, {clDefault, "clDefault"},
        {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
        {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
        {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
        {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"},
        {clInactiveBorder, "clInactiveBorder"}, {clAppWorkSpace, "clAppWorkSpace"},
        {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
        {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
        {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
        {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"},
    });
    return registered;
}

const TTypeInfo& CursorTypeInfo()
{
    static const TTypeInfo type(TTypeKind::Integer, "TCursor");
    // Cursor values are negative apart from crDefault, which is 0; the table pairs each with its
    // own spelling.
    static const TTypeInfo& registered = WithIdents(type, {
        {crDefault, "crDefault"}, {crArrow, "crArrow"}, {crCross, "crCross"}, {crIBeam, "crIBeam"},
        {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
        {crHourGlass, "crHourGlass"}, {crNo, "crNo"}, {crHandPoint, "crHandPoint"},
    });
    return registered;
}

const TTypeInfo& FontCharsetTypeInfo()
{
    static const TTypeInfo type(TTypeKind::Integer, "TFontCharset");
    static const TTypeInfo& registered = WithIdents(type, {
        {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
        {GB2312_CHARSET, "GB2312_CHARSET"}, {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    });
    return registered;
}

const TTypeInfo& FontStylesTypeInfo()
{
    // The element type comes first because the set is built from it. Both are static, so the
    // element stays alive as long as the set does.
    static const TTypeInfo element = TTypeInfo::Enumeration("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    static const TTypeInfo type = TTypeInfo::SetOf("TFontStyles", element);
    return type;
}

} // namespace plat

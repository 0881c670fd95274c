/*
 * Converts Chinese texts and fonts between GB and Big5 for forms, dialogs and single values. The
 * constructor reads the configuration once and makes the translator only if the user interface
 * type asks for one; without it texts pass through unchanged. ConvertForm takes a form through
 * caption, hints, screen fonts and then each component, while values go through ConvertVariant,
 * which hands arrays to ConvertVariantArray and texts to LibraryConvert.
 */
#include "language/CodeConverter.h"

#include "environment/PivotraINI.h"
#include "language/ConvertClassStage.h"
#include "language/ConvertProperties.h"
#include "language/LangCommon.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <exception>

namespace qvx {

namespace {

// Six blanks keep GB dialog texts clear of the icon.
constexpr const char* kGBDialogPadding = "      ";

} // namespace

const plat::TClassInfo& TCodeConverter::StaticClass()
{
    // Built on the first call; later calls return the same description.
    static const plat::TClassInfo& info =
        plat::TClassBuilder<TCodeConverter, plat::TComponent>("TCodeConverter")
            .Ordinal("DesignType", &TCodeConverter::DesignType, &TCodeConverter::SetDesignType,
                     DesignTypeTypeInfo())
            .Build();
    return info;
}

TCodeConverter::TCodeConverter(plat::TComponent* owner)
    : plat::TComponent(owner)
{
    const TPivotraIniC ini;
    m_osCodePage = ini.OSCodePage;
    m_uiCodePage = ini.UICodePage;
    m_dbCodePage = ini.DBCodePage;
    m_uiConvertType = ini.UIConvertType;
    m_dbConvertType = ini.DBConvertType;
    // Only the user interface type counts here. With ctNone for it, ConvertVariant returns
    // database values unchanged whatever m_dbConvertType says.
    if (m_uiConvertType != ctNone)
        m_translator = std::make_unique<TTranslator>();
}

TCodeConverter::~TCodeConverter() = default;

void TCodeConverter::ConvertForm(plat::TCustomForm& form, bool withGrids)
{
    if (!m_translator)
        return;
    ConvertFormCaption(form);
    ConvertHints(*this, form, m_uiConvertType);
    plat::TScreen& screen = plat::Screen();
    ApplyConvertFont(screen.IconFont(), m_uiConvertType);
    ApplyConvertFont(screen.HintFont(), m_uiConvertType);
    ApplyConvertFont(screen.MenuFont(), m_uiConvertType);
    // Switching hints off and on again rebuilds the hint window in the new font.
    plat::TApplication& application = plat::Application();
    // Two flips leave the setting as it was: true, false, true.
    application.SetShowHint(!application.ShowHint());
    application.SetShowHint(!application.ShowHint());
    if (m_uiConvertType == ctNone)
        return;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        plat::TComponent& component = *form.Components(i);
        // General properties come first, then what depends on the component's class.
        ConvertProperties(*this, component, m_uiConvertType);
        ConvertByClass(*this, component, m_uiConvertType, withGrids);
    }
}

void TCodeConverter::ConvertFormCaption(plat::TCustomForm& form) const
{
    // The system's code page decides, not the conversion type: on "950" a type of ctGBFont still
    // takes the caption to Big5.
    if (m_osCodePage == "950")
        form.SetCaption(ConvertVariant(ctGBToBig5, plat::Variant(form.Caption())).AsString());
}

void TCodeConverter::ApplyConvertFont(plat::TFont& font, TConvertType type)
{
    // The face is the same for every type; only the character set differs, and it follows the
    // target, so ctGBToBig5 gets the Big5 one. ctNone counts as GB, which ShowMessageDialog relies
    // on, since it passes its type unchecked.
    switch (type) {
    case ctNone:
    case ctBig5ToGB:
    case ctGBFont:
        font.SetName("SimSun");
        font.SetCharset(plat::GB2312_CHARSET);
        break;
    case ctGBToBig5:
    case ctBig5Font:
        font.SetName("SimSun");
        font.SetCharset(plat::CHINESEBIG5_CHARSET);
        break;
    }
}

plat::TModalResult TCodeConverter::ShowMessageDialog(const std::string& text, plat::TMsgDlgType dialogType,
                                                     plat::TMsgDlgButtons buttons) const
{
    if (text.empty())
        return 0;
    std::string message = text;
    if (m_uiCodePage == "936" || m_osCodePage == "936")
        message += kGBDialogPadding;
    std::unique_ptr<plat::TForm> dialog(plat::CreateMessageDialog(message, dialogType, buttons));
    // With an owner that is no form the dialog keeps its own caption. A minimized owner is
    // restored before the dialog is shown.
    if (auto* form = dynamic_cast<plat::TCustomForm*>(Owner())) {
        if (form->WindowState() == plat::TWindowState::wsMinimized)
            form->SetWindowState(plat::TWindowState::wsNormal);
        dialog->SetCaption(form->Caption());
    }
    ApplyConvertFont(dialog->Font(), m_uiConvertType);
    return dialog->ShowModal();
}

plat::Variant TCodeConverter::ConvertVariant(TConvertType type, const plat::Variant& value) const
{
    // A reference is followed first, so the tests below judge the value it leads to.
    const plat::Variant& v = value.Deref();
    if (type == ctNone || !m_translator || v.IsClear())
        return v;
    // Arrays are taken before the type is tested, so a font-only type walks them too and leaves
    // their elements as they are.
    if (v.IsArray())
        return ConvertVariantArray(type, v);
    if (!ConvertsText(type))
        return v;
    return plat::Variant(LibraryConvert(type, v.AsString()));
}

plat::Variant TCodeConverter::ConvertVariantArray(TConvertType type, const plat::Variant& value) const
{
    plat::Variant result = value;
    if (result.DimCount() == 1) {
        // The bounds come from the array itself: one running from 1 to 3 is visited at 1, 2 and 3.
        // Nested arrays are converted by recursion, and clear elements stay clear.
        for (int i = result.LowBound(1); i <= result.HighBound(1); ++i) {
            plat::Variant& element = result.At(i);
            if (element.IsArray())
                element = ConvertVariantArray(type, element);
            else if (!element.IsClear() && ConvertsText(type))
                element = plat::Variant(LibraryConvert(type, element.AsString()));
        }
    } else if (result.DimCount() == 2) {
        // Here each element takes the full path through ConvertVariant, which comes back to this
        // method for a nested array. With three or more dimensions neither loop runs and the array
        // is returned unconverted.
        for (int i = result.LowBound(1); i <= result.HighBound(1); ++i)
            for (int j = result.LowBound(2); j <= result.HighBound(2); ++j)
                result.At(i, j) = ConvertVariant(type, result.At(i, j));
    }
    return result;
}

plat::Variant TCodeConverter::ConvertValue(const plat::Variant& value) const
{
    return ConvertVariant(m_uiConvertType, value);
}

#ifndef QVX_LINE7
plat::Variant TCodeConverter::ConvertDBValue(const plat::Variant& value) const
{
    return ConvertVariant(m_dbConvertType, value);
}
#endif

plat::Variant TCodeConverter::ConvertValueBack(const plat::Variant& value) const
{
    // An exception from the conversion is swallowed and control falls to the last return, the same
    // way out as for types that have no opposite direction.
    try {
        if (m_uiConvertType == ctBig5ToGB)
            return ConvertVariant(ctGBToBig5, value);
        if (m_uiConvertType == ctGBToBig5)
            return ConvertVariant(ctBig5ToGB, value);
    } catch (const std::exception&) {
    }
    return value;
}

std::string TCodeConverter::TranslateBig5ToGB(const std::string& text) const
{
    return text.empty() || !m_translator ? text : m_translator->Big5ToGB(text);
}

std::string TCodeConverter::TranslateGBToBig5(const std::string& text) const
{
    return text.empty() || !m_translator ? text : m_translator->GBToBig5(text);
}

std::string TCodeConverter::LibraryConvert(TConvertType type, const std::string& text) const
{
    // Every type but ctBig5ToGB counts as GB to Big5, and the pointer is used unchecked, so
    // callers test ConvertsText and the translator first.
    return type == ctBig5ToGB ? m_translator->Big5ToGB(text) : m_translator->GBToBig5(text);
}

std::string TCodeConverter::TranslateText(TConvertType type, const std::string& text) const
{
    if (type == ctBig5ToGB)
        return TranslateBig5ToGB(text);
    if (type == ctGBToBig5)
        return TranslateGBToBig5(text);
    return text;
}

} // namespace qvx

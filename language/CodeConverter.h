#pragma once

#include "environment/ConvertTypes.h"
#include "language/TranslatorU.h"
#include "platform/classes/Component.h"
#include "platform/core/Variant.h"
#include "platform/ui/Dialogs.h"

#include <memory>
#include <string>

namespace plat {
class TCustomForm;
class TFont;
} // namespace plat

namespace qvx {

// Adapts a form to the code page its user interface runs in: GB and Big5
// texts of the form and its components through the translator library,
// fonts with the matching character set, owner-drawn lists and menus, and
// values travelling between the screen and the database. Code pages and
// conversion types come from the client configuration when the converter is
// created and never change afterwards.
class TCodeConverter : public plat::TComponent {
    PLAT_CLASS(TCodeConverter)

    // Binds the translator library when the user interface needs conversion;
    // its errors ("Load Library ... Error!") propagate.
    explicit TCodeConverter(plat::TComponent* owner);
    ~TCodeConverter() override;

    const TTranslator* Translator() const { return m_translator.get(); }
    const std::string& OSCodePage() const { return m_osCodePage; }
    const std::string& UICodePage() const { return m_uiCodePage; }
    const std::string& DBCodePage() const { return m_dbCodePage; }
    TConvertType UIConvertType() const { return m_uiConvertType; }
    TConvertType DBConvertType() const { return m_dbConvertType; }
    TDesignType DesignType() const { return m_designType; }
    void SetDesignType(TDesignType designType) { m_designType = designType; }

    // Texts, fonts and styles of the form and of every component it owns;
    // grids and tree views only with withGrids. Does nothing without the
    // translator.
    void ConvertForm(plat::TCustomForm& form, bool withGrids);
    // The caption to Big5 on a Big5 system.
    void ConvertFormCaption(plat::TCustomForm& form) const;
    // "SimSun" with character set 134 (GB) or 136 (Big5) by the type.
    static void ApplyConvertFont(plat::TFont& font, TConvertType type);
    // A message dialog in the owner form's caption and the converted font;
    // 0 without showing anything for an empty text.
    plat::TModalResult ShowMessageDialog(const std::string& text, plat::TMsgDlgType dialogType,
                                         plat::TMsgDlgButtons buttons) const;

    // Texts converted by the type (arrays element by element); other values,
    // and every value without the translator, come back unchanged. Numbers
    // and dates come back as their text.
    plat::Variant ConvertVariant(TConvertType type, const plat::Variant& value) const;
    plat::Variant ConvertValue(const plat::Variant& value) const;
#ifndef QVX_LINE7
    plat::Variant ConvertDBValue(const plat::Variant& value) const;
#endif
    // The user interface's opposite direction; never raises, the value
    // comes back unchanged on any error.
    plat::Variant ConvertValueBack(const plat::Variant& value) const;
    // "" without calling the library.
    std::string TranslateBig5ToGB(const std::string& text) const;
    std::string TranslateGBToBig5(const std::string& text) const;
    // TranslateBig5ToGB for ctBig5ToGB, TranslateGBToBig5 for ctGBToBig5,
    // the text itself for any other type.
    std::string TranslateText(TConvertType type, const std::string& text) const;

private:
    plat::Variant ConvertVariantArray(TConvertType type, const plat::Variant& value) const;
    // Types 1 and 2 with the translator bound; empty texts go to the library too.
    std::string LibraryConvert(TConvertType type, const std::string& text) const;

    std::unique_ptr<TTranslator> m_translator;
    std::string m_osCodePage = "936";
    std::string m_uiCodePage = "936";
    std::string m_dbCodePage = "936";
    TConvertType m_uiConvertType = ctNone;
    TConvertType m_dbConvertType = ctNone;
    TDesignType m_designType = dtClient;
};

// Types 1 and 2 change texts; the others only fonts and styles.
inline bool ConvertsText(TConvertType type)
{
    return type == ctBig5ToGB || type == ctGBToBig5;
}

} // namespace qvx

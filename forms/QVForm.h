#pragma once

#include "environment/ConvertTypes.h"
#include "platform/classes/FormResources.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <memory>
#include <string>

namespace plat {
class TBitmap;
}

namespace qvx {

class TCodeConverter;
class TQvLangController;

#ifndef QVX_LINE7
// The disabled look of a button glyph: its significant pixels (dark ones,
// and light ones beside the transparent colour) embossed in the button's
// highlight and shadow colours on the button face. Source is turned into
// 24 bits per pixel on the way.
std::unique_ptr<plat::TBitmap> MakeDisabledGlyph(plat::TBitmap& source);

// Widens the glyph into a strip of two images: itself, then its disabled look.
void AddDisabledGlyph(plat::TBitmap& glyph);
#endif

// The root of the framework's forms: a code converter (QvConverter) that
// adapts texts and fonts to the user interface's code page, a language
// controller (LangController) that applies the packages named after the
// form's classes, neutral input methods, the English code page's font and
// disabled images for button glyphs. Create its descendants with
// CreateQVForm so that their resources are read before FormCreate runs.
class TQVForm : public plat::TForm {
    PLAT_CLASS(TQVForm)

    explicit TQVForm(plat::TComponent* owner);

    // The components of the form resource; raise plat::Exception when the
    // resource did not make them.
    TCodeConverter& QvConverter() const;
    TQvLangController& LangController() const;

    // Published handlers. A descendant publishing its own FormCreate or
    // FormShow runs these first.
    void FormCreate(plat::TObject* sender);
    void FormShow(plat::TObject* sender);

    // The packages of target's class chain, the most basic class first, from
    // TQVForm (for forms) or the root class (for other components) up to
    // target's own class; names without a package file are skipped.
    virtual void ApplyLanguagePackages(plat::TComponent& target);
    // The same without TQVForm and its ancestors.
    virtual void ApplyDerivedLanguagePackages(plat::TComponent& target);

    // The converter's ConvertForm with grids, once per form.
    void ConvertTexts();
    void ApplyFormLanguagePackages();
    const std::string& GetOSCodePage() const;
    const std::string& GetUICodePage() const;
    TConvertType GetUIConvertType() const;
    plat::TModalResult ShowMessageDialog(const std::string& text, plat::TMsgDlgType dialogType,
                                         plat::TMsgDlgButtons buttons) const;
    // The message of the package, or defaultText (converted for display
    // first when convertDefault is true).
    void GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                        bool convertDefault, const std::string& defaultText) const;

    bool Converted = false;
    bool ApplyLangOnShow = true;

private:
    void ApplyClassPackages(plat::TComponent& target, const plat::TClassInfo& lastSkipped);
};

// Creates a form of class F owned by owner, reads the resources of its
// class chain and runs its create event; nothing stays behind on failure.
template <class F>
F* CreateQVForm(plat::TComponent* owner)
{
    std::unique_ptr<F> form(new F(owner));
    plat::InitInheritedComponent(*form, plat::TForm::StaticClass());
    form->DoCreate();
    return form.release();
}

} // namespace qvx

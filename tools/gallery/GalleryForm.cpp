/*
 * Creates the gallery form from its stored description and fills its selection list. Create
 * registers classes and resources, binds the glyph library, loads the components and only then
 * calls DoCreate. StaticClass publishes the two handlers under the names by which a resource can
 * refer to them.
 */
#include "tools/gallery/GalleryForm.h"

#include "controls/ControlClasses.h"
#include "controls/GlyphLibrary.h"
#include "controls/SelectPnl.h"
#include "platform/classes/FormResources.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/UiClasses.h"

namespace gallery {

void RegisterGalleryResources();

using namespace plat;

const TClassInfo& TfrmGallery::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TfrmGallery, TForm>("TfrmGallery")
        .Method<&TfrmGallery::FormCreate>("FormCreate")
        .Method<&TfrmGallery::mnuExitClick>("mnuExitClick")
        .Build();
    return info;
}

TfrmGallery::TfrmGallery(TComponent* owner)
    : TForm(owner)
{
}

void TfrmGallery::FormCreate(TObject*)
{
    // Without a selList of the right class the form simply stays unfilled.
    auto* list = dynamic_cast<qvx::TSelectPanel*>(FindComponent("selList"));
    if (!list)
        return;
    TStringList columns;
    columns.Add("Code");
    columns.Add("Name");
    list->SetColumnCaptions(&columns);
    for (auto [code, name] : {std::pair{"MB001", "Scrap"}, {"MB002", "Sample"}}) {
        TListItem* item = list->Items().Add();
        item->SetCaption(code);
        item->SubItems().Add(name);
    }
}

void TfrmGallery::mnuExitClick(TObject*)
{
    Close();
}

TfrmGallery* TfrmGallery::Create(const std::string& glyphLibrary)
{
    // Registration has to precede InitInheritedComponent, which looks up the classes and the
    // resource by name.
    RegisterUiClasses();
    qvx::RegisterQvxControls();
    RegisterClass(StaticClass());
    RegisterGalleryResources();
    qvx::BindGlyphLibrary(glyphLibrary);
    auto* form = new TfrmGallery(nullptr);
    try {
        InitInheritedComponent(*form, TForm::StaticClass());
    } catch (...) {
        // A failed load must not leak the half-loaded form; after success the caller has to free
        // it, as it has no owner.
        delete form;
        throw;
    }
    form->DoCreate();
    return form;
}

} // namespace gallery

#include "tools/gallery/GalleryForm.h"

#include "controls/ControlClasses.h"
#include "controls/GlyphLibrary.h"
#include "controls/QvxEdit.h"
#include "controls/SelectPnl.h"
#include "environment/GBText.h"
#include "platform/classes/FormResources.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldClasses.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/dbctrls/DbControlClasses.h"

#include <tuple>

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
    FillList();
    FillData();
}

void TfrmGallery::FillList()
{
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

void TfrmGallery::FillData()
{
    auto* data = dynamic_cast<TClientDataSet*>(FindComponent("cdsGallery"));
    if (!data)
        return;
    data->FieldDefs().Add("MB001", ftString, 1);
    data->FieldDefs().Add("MB002", ftString, 1);
    data->FieldDefs().Add("NAME", ftString, 20);
    data->FieldDefs().Add("KIND", ftString, 1);
    data->CreateDataSet();
    for (auto [mb001, mb002, name, kind] : {std::tuple{"Y", "N", "Scrap", "A"}, {"N", "Y", "Sample", "B"}}) {
        data->Append();
        data->FieldByName("MB001")->SetAsString(mb001);
        data->FieldByName("MB002")->SetAsString(mb002);
        data->FieldByName("NAME")->SetAsString(name);
        data->FieldByName("KIND")->SetAsString(kind);
        data->Post();
    }
    data->First();
#ifndef QVX_LINE7
    // The labelled edits exist in the 9.x line only, so the resource cannot name them.
    auto* group = dynamic_cast<TWinControl*>(FindComponent("grpData"));
    auto* source = dynamic_cast<TDataSource*>(FindComponent("dsGallery"));
    auto* edit = new qvx::TQvBtnDBEdit(this);
    edit->SetName("edtDataLabelled");
    edit->SetParent(group);
    edit->SetBounds(60, 140, 110, 21);
    edit->SetLabelCaption(qvx::GBText(u8"名称"));
    edit->SetDataSource(source);
    edit->SetDataField("NAME");
#endif
}

void TfrmGallery::mnuExitClick(TObject*)
{
    Close();
}

TfrmGallery* TfrmGallery::Create(const std::string& glyphLibrary)
{
    RegisterUiClasses();
    RegisterDbClasses();
    RegisterDbControlClasses();
    qvx::RegisterQvxControls();
    RegisterClass(StaticClass());
    RegisterGalleryResources();
    qvx::BindGlyphLibrary(glyphLibrary);
    auto* form = new TfrmGallery(nullptr);
    try {
        InitInheritedComponent(*form, TForm::StaticClass());
    } catch (...) {
        delete form;
        throw;
    }
    form->DoCreate();
    return form;
}

} // namespace gallery

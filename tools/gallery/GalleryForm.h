#pragma once

#include "platform/ui/Form.h"

namespace gallery {

// A form holding every control of the framework and the standard controls
// of the platform, read from its compiled-in resource GalleryForm.dfm.
class TfrmGallery : public plat::TForm {
    PLAT_CLASS(TfrmGallery)

    explicit TfrmGallery(plat::TComponent* owner);

    // Values a resource cannot hold: the list panel's chosen values and the
    // rows the data-aware controls show.
    void FormCreate(plat::TObject* sender);
    void mnuExitClick(plat::TObject* sender);

    // Registers the classes the resource names, binds the glyph library of
    // that name and creates the form from its resource.
    static TfrmGallery* Create(const std::string& glyphLibrary);

private:
    void FillList();
    void FillData();
};

} // namespace gallery

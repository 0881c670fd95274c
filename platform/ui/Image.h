/*
 * Declares a picture that owns one bitmap and an image control that holds such a picture by value.
 * The control listens to the picture's OnChange, so a change the bitmap reports reaches the screen
 * without a call to the control's setters.
 */
#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/CustomControl.h"

#include <memory>

namespace plat {

// The picture of an image control: a bitmap, read from resources as
// "Data" (the picture's class name, then its image).
class TPicture : public TPersistent {
    PLAT_CLASS(TPicture)

    TPicture();
    TBitmap& Bitmap() { return *m_bitmap; }
    const TBitmap& Bitmap() const { return *m_bitmap; }
    void Assign(const TPersistent& source) override;
    void DefineProperties(TFiler& filer) override;
    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> m_bitmap;
};

class TImage : public TGraphicControl {
    PLAT_CLASS(TImage)

    explicit TImage(TComponent* owner);

    TPicture& Picture() { return m_picture; }
    // Gives the property table a plain pointer from a const getter; the image keeps ownership.
    TPicture* PictureObject() const { return const_cast<TPicture*>(&m_picture); }
    // Copies the content and leaves the caller its object; null is ignored.
    void SetPicture(TPicture* picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch) { m_stretch = stretch; Invalidate(); }
    bool Center() const { return m_center; }
    void SetCenter(bool center) { m_center = center; Invalidate(); }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

protected:
    void Paint() override;

private:
    void PictureChanged();

    TPicture m_picture;
    bool m_stretch = false;
    bool m_center = false;
    // Paint does not read this; SetTransparent hands the flag on to the bitmap.
    bool m_transparent = false;
    bool m_autoSize = false;
};

} // namespace plat

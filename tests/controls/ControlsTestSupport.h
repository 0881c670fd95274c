#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Form.h"

#include <memory>
#include <string>
#include <vector>

namespace qvx::test {

// Installs a modal hook for the life of the object and puts the old one back.
class ModalHookGuard {
public:
    explicit ModalHookGuard(plat::TModalHook hook);
    ~ModalHookGuard();
    ModalHookGuard(const ModalHookGuard&) = delete;
    ModalHookGuard& operator=(const ModalHookGuard&) = delete;

private:
    plat::TModalHook m_previous;
};

// Answers every message dialog with OK and keeps its text, read as GB and
// given as UTF-8.
class DialogRecorder {
public:
    DialogRecorder();
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
    ModalHookGuard m_guard;
};

// The control's window content as its WM_PAINT draws it, without the screen.
std::unique_ptr<plat::TBitmap> Render(plat::TWinControl& control);
// Pixels of exactly that colour (system colours resolved) inside the area.
int CountPixels(const plat::TBitmap& image, plat::TColor color, const plat::TRect& area);
// Pixels that differ from that colour inside the area.
int CountPixelsNot(const plat::TBitmap& image, plat::TColor color, const plat::TRect& area);

// Binds the glyph library built with the project, or the stand-in of that file.
void BindBuiltGlyphLibrary();

// A form of 400 x 300 (the given one, or a plain TForm) freed at the end of
// the test, with the framework's controls registered and the built glyph
// library bound.
class FormFixtureBase {
protected:
    explicit FormFixtureBase(plat::TForm* given = nullptr);
    ~FormFixtureBase();

    template <class T>
    T* Add(const std::string& name, int left, int top, plat::TWinControl* parent = nullptr)
    {
        auto* control = new T(form);
        control->SetName(name);
        control->SetParent(parent ? parent : form);
        control->SetLeft(left);
        control->SetTop(top);
        return control;
    }

    plat::TForm* form = nullptr;
};

} // namespace qvx::test

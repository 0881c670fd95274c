/*
 * Shared support for the control tests: it answers modal dialogs through a hook, draws a control
 * into a bitmap to count its pixels, and gives a test a form that is freed at the end.
 */
#include "tests/controls/ControlsTestSupport.h"

#include "controls/ControlClasses.h"
#include "controls/GlyphLibrary.h"
#include "platform/core/CodePage.h"
#include "platform/ui/Label.h"

namespace qvx::test {

using namespace plat;

ModalHookGuard::ModalHookGuard(TModalHook hook)
    : m_previous(Application().SetModalHook(std::move(hook)))
{
}

ModalHookGuard::~ModalHookGuard()
{
    Application().SetModalHook(std::move(m_previous));
}

// The hook writes to m_messages through this. The guard is declared after the list and so is
// destroyed first, which takes the hook out while the list still exists.
DialogRecorder::DialogRecorder()
    : m_guard([this](TCustomForm& dialog) {
        auto* label = dynamic_cast<TLabel*>(dialog.FindComponent("Message"));
        // A dialog without that label still adds an entry, so there is one message for each
        // dialog.
        m_messages.push_back(label ? ToUtf8(label->Caption(), 936) : std::string("(no message)"));
        ClickButton(dialog, "OK");
    })
{
}

std::unique_ptr<TBitmap> Render(TWinControl& control)
{
    auto image = std::make_unique<TBitmap>(control.Width(), control.Height());
    // The message carries the bitmap's surface as its wParam, which makes the control draw there.
    control.Perform(WM_PAINT, WPARAM(image->Canvas().Surface()));
    return image;
}

int CountPixels(const TBitmap& image, TColor color, const TRect& area)
{
    TColor rgb = ColorToRGB(color);
    int count = 0;
    for (int y = std::max(area.Top, 0); y < area.Bottom && y < image.Height(); ++y)
        for (int x = std::max(area.Left, 0); x < area.Right && x < image.Width(); ++x)
            count += image.Image().Pixel(x, y) == rgb;
    return count;
}

int CountPixelsNot(const TBitmap& image, TColor color, const TRect& area)
{
    // Clipped first, because pixels of the area outside the image would otherwise count as
    // different.
    TRect clipped = area.Intersect(Bounds(0, 0, image.Width(), image.Height()));
    return clipped.Width() * clipped.Height() - CountPixels(image, color, clipped);
}

void BindBuiltGlyphLibrary()
{
    BindGlyphLibrary(QVX_GLYPH_LIBRARY);
}

FormFixtureBase::FormFixtureBase(TForm* given)
{
    RegisterQvxControls();
    BindBuiltGlyphLibrary();
    // A given form is taken over: the destructor frees it too.
    form = given ? given : new TForm(nullptr);
    form->SetBounds(10, 10, 400, 300);
}

FormFixtureBase::~FormFixtureBase()
{
    form->Free();
    Application().ProcessMessages();
}

} // namespace qvx::test

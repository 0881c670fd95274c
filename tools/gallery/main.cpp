// qvx-gallery: the framework's controls and the platform's standard controls
// on one form, shown in a window or saved as a PNG image.
#include "controls/GlyphLibrary.h"
#include "platform/ui/Application.h"
#include "tools/gallery/GalleryForm.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// The defaults describe a plain run: an empty Png selects the window, and a glyph library is named
// even when no argument gives one.
struct Options {
    std::string Png;
    std::string GlyphLibrary = qvx::TGlyphLibrary::LibraryName;
    bool Help = false;
};

// A value option given last finds no next argument and falls to the unknown branch, so `--png`
// alone is refused. A repeated option keeps its last value.
bool Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--png" || arg == "--glyphs") && i + 1 < argc)
            (arg == "--png" ? options.Png : options.GlyphLibrary) = argv[++i];
        else if (arg == "--help" || arg == "-h")
            options.Help = true;
        else {
            std::fprintf(stderr, "qvx-gallery: unknown argument '%s'\n", arg.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // Help that was asked for goes to stdout with status 0, a wrong argument to stderr with status
    // 2.
    if (!Parse(argc, argv, options) || options.Help) {
        std::fprintf(options.Help ? stdout : stderr,
                     "usage: qvx-gallery [--png FILE] [--glyphs LIBRARY]\n"
                     "  without --png the gallery is shown in a window until it is closed\n");
        return options.Help ? 0 : 2;
    }
    try {
        gallery::TfrmGallery* form = gallery::TfrmGallery::Create(options.GlyphLibrary);
        if (!options.Png.empty()) {
            // The form is shown and its pending messages handled before it is saved. Run is not
            // entered, so this path ends without anyone closing the window.
            form->Show();
            plat::Application().ProcessMessages();
            bool saved = form->SaveToPng(options.Png);
            // Freed before the result is looked at, so a failed save releases the form too.
            form->Free();
            if (!saved) {
                std::fprintf(stderr, "qvx-gallery: cannot write %s\n", options.Png.c_str());
                return 1;
            }
            return 0;
        }
        plat::Application().SetMainForm(form);
        plat::Application().Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qvx-gallery: %s\n", e.what());
        return 1;
    }
}

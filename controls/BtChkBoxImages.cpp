/*
 * Holds the built-in check box pictures as rows of letters and paints them into a bitmap that the
 * caller supplies. LoadCheckBoxImage picks the picture by name, Paint sizes the bitmap and walks
 * the rows, and PaletteColor turns each letter into a colour. No finished bitmap is kept, so each
 * load draws the picture again.
 */
#include "controls/BtChkBoxImages.h"

#include "platform/core/Exception.h"
#include "platform/ui/Bitmap.h"

#include <array>

namespace qvx {

namespace {

using plat::TColor;

// Each row needs exactly kWidth letters, which the array type does not enforce. A shorter row
// reaches its terminating zero, which PaletteColor rejects with an exception; a longer one is cut
// off silently.
constexpr int kWidth = 19;
constexpr int kHeight = 14;
using Picture = std::array<const char*, kHeight>;

// One letter per pixel: o olive (transparent), w white, l light grey,
// d dark grey, k black, b blue, s shadow grey.
TColor PaletteColor(char key)
{
    // The letters d and s give the same colour; two letters let the tick's shadow be recoloured
    // without touching the box edge.
    switch (key) {
    case 'o': return plat::clOlive;
    case 'w': return plat::clWhite;
    case 'l': return plat::clSilver;
    case 'd': return plat::clGray;
    case 'k': return plat::clBlack;
    case 'b': return plat::clBlue;
    case 's': return plat::clGray;
    default: throw plat::Exception(std::string("Check box picture: unknown colour key '") + key + "'");
    }
}

constexpr Picture kUnchecked = {
    "ooooooooooooooooooo",
    "owwwwwwwwwwwkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owllllllllldkoooooo",
    "owddddddddddkoooooo",
    "okkkkkkkkkkkkoooooo",
    "ooooooooooooooooooo",
};

// The tick starts inside the box and leaves it past its upper-right corner.
constexpr Picture kChecked = {
    "ooooooooooooooooboo",
    "owwwwwwwwwwwkoobbso",
    "owllllllllldkbbbsso",
    "owllllllllldbbbssoo",
    "owlllllllllbbsssooo",
    "owlbllllllbbksooooo",
    "owlbblllbbbdkoooooo",
    "owllbblbbbsdkoooooo",
    "owlllbbbsssdkoooooo",
    "owllllbsslldkoooooo",
    "owlllllsllldkoooooo",
    "owddddddddddkoooooo",
    "okkkkkkkkkkkkoooooo",
    "ooooooooooooooooooo",
};

// The same box with a blue question mark in it.
constexpr Picture kGrayed = {
    "ooooooooooooooooooo",
    "owwwwwwwwwwwkoooooo",
    "owllllllllldkoooooo",
    "owlllbbbblldkoooooo",
    "owllbbllbbldkoooooo",
    "owllllllbbldkoooooo",
    "owlllllbblldkoooooo",
    "owllllbbllldkoooooo",
    "owllllbbllldkoooooo",
    "owllllllllldkoooooo",
    "owllllbbllldkoooooo",
    "owddddddddddkoooooo",
    "okkkkkkkkkkkkoooooo",
    "ooooooooooooooooooo",
};

void Paint(plat::TBitmap& bitmap, const Picture& picture)
{
    // The size must be set before the pixels, and Changed is called once the picture is complete.
    bitmap.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bitmap.Canvas().SetPixel(x, y, PaletteColor(picture[std::size_t(y)][x]));
    bitmap.Changed();
}

} // namespace

// Names are compared case-sensitively, and an unknown one leaves the bitmap as it was.
bool LoadCheckBoxImage(plat::TBitmap& bitmap, std::string_view name)
{
    if (name == "CHECKED")
        Paint(bitmap, kChecked);
    else if (name == "GRAYED")
        Paint(bitmap, kGrayed);
    else if (name == "UNCHECKED")
        Paint(bitmap, kUnchecked);
    else
        return false;
    return true;
}

} // namespace qvx

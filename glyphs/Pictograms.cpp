/*
 * Paints one small picture per number by stacking Raster calls. DrawPictogram picks a case by id,
 * and the case combines the helpers above it with direct shapes; no state is kept between calls.
 * Order matters, since a later shape covers an earlier one. kOlive serves as an eraser: Disabled
 * in Pictures.cpp skips it as background. DrawPicture comes here with a fresh 16 x 16 raster,
 * after PictureImageCount has turned away numbers without a picture. Shapes may reach past the
 * square, because Raster::Set drops what falls outside.
 */
#include "glyphs/Pictograms.h"

namespace zovaz {

namespace {

// Building blocks, each in a fixed place of the 16 x 16 square unless placed.

void Page(Raster& r, int x = 2, int y = 1)
{
    r.Box(x, y, 11, 14, kWhite);
    r.Line(x + 8, y, x + 10, y + 2, kBlack);
    // Clears the three pixels outside the diagonal, which leaves a cut corner. For the default
    // place these are (11, 1), (12, 1) and (12, 2), so the box has to be painted first.
    r.Fill(x + 9, y, 2, 1, kOlive);
    r.Set(x + 10, y + 1, kOlive);
}

void TextLines(Raster& r, int x, int y, int w, int count, Rgb color = kGrey)
{
    for (int i = 0; i < count; ++i)
        r.Fill(x, y + 2 * i, w, 1, color);
}

// The arms are three pixels thick and reach three pixels from the centre, so the sign takes 7 x 7
// pixels: centred on (10, 10) it spans 7 to 13.
void Plus(Raster& r, int cx, int cy, Rgb color)
{
    r.Fill(cx - 3, cy - 1, 7, 3, color);
    r.Fill(cx - 1, cy - 3, 3, 7, color);
}

void Cross(Raster& r, int x, int y, int size, Rgb color)
{
    // Pass 0 draws the two diagonals, pass 1 a parallel on either side of each, so the strokes are
    // three pixels wide and stay within the size x size square.
    for (int d = 0; d < 2; ++d) {
        r.Line(x + d, y, x + size - 1, y + size - 1 - d, color);
        r.Line(x, y + d, x + size - 1 - d, y + size - 1, color);
        r.Line(x + size - 1 - d, y, x, y + size - 1 - d, color);
        r.Line(x + size - 1, y + d, x + d, y + size - 1, color);
    }
}

// Takes 10 x 9 pixels from (x, y). The second pass repeats the stroke one row lower to thicken it.
void Tick(Raster& r, int x, int y, Rgb color)
{
    for (int d = 0; d < 2; ++d) {
        r.Line(x, y + 4 + d, x + 3, y + 7 + d, color);
        r.Line(x + 3, y + 7 + d, x + 9, y + d, color);
    }
}

void Magnifier(Raster& r, int cx, int cy)
{
    r.Disc(cx, cy, 3, kWhite);
    // The ring starts exactly where the disc ends: Disc of 3 takes squared distances up to 10,
    // Ring of 4 those from 11 to 18. The lens therefore has no gap at its rim.
    r.Ring(cx, cy, 4, kBlack);
    for (int d = 0; d < 2; ++d)
        r.Line(cx + 3 + d, cy + 3, cx + 6 + d, cy + 6, kBrown);
}

void Pencil(Raster& r)
{
    // Three strokes that start side by side at row 12 and end at x 14 on rows 5, 4 and 3; the
    // middle one is gold between brown edges.
    for (int d = 0; d < 3; ++d)
        r.Line(6 + d, 12, 14, 4 - d + 1, d == 1 ? kGold : kBrown);
    r.Set(5, 13, kBlack);
}

void Floppy(Raster& r)
{
    r.Box(1, 1, 14, 14, kNavy, kBlack);
    r.Box(4, 1, 8, 5, kWhite, kBlack);
    r.Fill(9, 2, 2, 3, kNavy);
    r.Box(3, 9, 10, 6, kSilver, kBlack);
}

// Painted from back to front: the body covers the last row of the upper sheet, and the lower sheet
// then covers the body's rows 10 and 11.
void Printer(Raster& r)
{
    r.Box(4, 1, 8, 6, kWhite);
    r.Box(1, 6, 14, 6, kSilver);
    r.Fill(11, 8, 2, 1, kGreen);
    r.Box(4, 10, 8, 5, kWhite);
}

void Folder(Raster& r)
{
    r.Box(1, 3, 6, 3, kGold, kBrown);
    r.Box(1, 5, 14, 9, kYellow, kBrown);
}

// Takes 7 x 11 pixels from (x, y). The head ends at row y + 4, directly above the body.
void Person(Raster& r, int x, int y, Rgb body)
{
    r.Disc(x + 3, y + 2, 2, kSkin);
    r.Box(x, y + 5, 7, 6, body, kBlack);
}

void Envelope(Raster& r)
{
    r.Box(1, 3, 14, 10, kWhite);
    r.Line(1, 3, 7, 8, kBlack);
    r.Line(14, 3, 8, 8, kBlack);
}

void Cheque(Raster& r, Rgb band)
{
    r.Box(0, 4, 16, 8, kWhite);
    r.Fill(1, 5, 14, 2, band);
    TextLines(r, 2, 8, 8, 2);
}

void Calendar(Raster& r)
{
    r.Box(1, 2, 14, 13, kWhite);
    r.Fill(1, 2, 14, 3, kRed);
    // Four rows of four dots, at y 6, 8, 10, 12 and x 3, 6, 9, 12, below the red header that ends
    // at row 4.
    for (int y = 6; y < 14; y += 2)
        for (int x = 3; x < 14; x += 3)
            r.Set(x, y, kBlack);
}

void Lock(Raster& r, bool closed, Rgb color)
{
    r.Ring(8, 6, 4, kGrey);
    // Cuts the right leg of the shackle, which then ends at row 5 while the body starts at row 7.
    // This must come before the body, which hides the rest of the ring.
    if (!closed)
        r.Fill(9, 6, 4, 2, kOlive);
    r.Box(3, 7, 10, 8, color, kBlack);
    r.Fill(7, 10, 2, 3, kBlack);
}

void Coin(Raster& r, int cx, int cy)
{
    r.Disc(cx, cy, 5, kGold);
    r.Ring(cx, cy, 5, kBrown);
    // A glyph is 3 x 5 pixels, so starting one left of and two above the centre puts it in the
    // middle.
    r.Text(cx - 1, cy - 2, "$", kBrown);
}

void Book(Raster& r, Rgb cover)
{
    r.Box(2, 1, 12, 14, cover, kBlack);
    r.Fill(4, 1, 1, 14, kBlack);
}

// In the four arrows x and y are the top left corner of the covered area, not the tip, and the
// depth is half the given width or height. ArrowLeft at (2, 4) with h 8 has its tip at (2, 8) and
// its base at x 6 from row 4 to 11. An odd size puts the tip exactly in the middle.
void ArrowLeft(Raster& r, int x, int y, int h, Rgb color) { r.Triangle(x, y + h / 2, x + h / 2, y, x + h / 2, y + h - 1, color); }
void ArrowRight(Raster& r, int x, int y, int h, Rgb color) { r.Triangle(x + h / 2, y + h / 2, x, y, x, y + h - 1, color); }
void ArrowUp(Raster& r, int x, int y, int w, Rgb color) { r.Triangle(x + w / 2, y, x, y + w / 2, x + w - 1, y + w / 2, color); }
void ArrowDown(Raster& r, int x, int y, int w, Rgb color) { r.Triangle(x + w / 2, y + w / 2, x, y, x + w - 1, y, color); }

void CycleArrow(Raster& r, Rgb color)
{
    r.Ring(8, 8, 6, color);
    r.Ring(8, 8, 5, color);
    // Opens the ring at the upper right before the head is painted, as the head lies partly in the
    // cleared area. Rings of 6 and 5 join into one band two pixels wide.
    r.Fill(9, 1, 6, 5, kOlive);
    r.Triangle(8, 0, 12, 3, 8, 6, color);
}

void Chart(Raster& r)
{
    r.Line(1, 1, 1, 14, kBlack);
    r.Line(1, 14, 14, 14, kBlack);
    // For each bar y + h is 14, so it stands right on the axis in row 14. Keep that sum when
    // changing a height.
    r.Fill(3, 8, 3, 6, kBlue);
    r.Fill(7, 4, 3, 10, kRed);
    r.Fill(11, 10, 3, 4, kGreen);
}

void Tree(Raster& r)
{
    r.Box(5, 1, 6, 4, kYellow);
    r.Line(7, 5, 7, 8, kBlack);
    r.Line(3, 8, 12, 8, kBlack);
    r.Box(1, 9, 5, 4, kWhite);
    r.Box(10, 9, 5, 4, kWhite);
}

void Building(Raster& r)
{
    r.Triangle(8, 1, 1, 5, 14, 5, kSilver);
    r.Fill(1, 5, 14, 1, kBlack);
    for (int x = 2; x < 14; x += 4)
        r.Fill(x, 6, 2, 7, kSilver);
    r.Fill(1, 13, 14, 2, kBlack);
}

void Cube(Raster& r, Rgb front, Rgb top, Rgb side)
{
    r.Box(1, 5, 10, 10, front);
    // Top and side are slanted four-cornered faces, each split into two triangles that share a
    // diagonal. Raster::Triangle paints its edges too, so no seam shows between the halves.
    r.Triangle(1, 5, 5, 1, 15, 1, top);
    r.Triangle(1, 5, 11, 5, 15, 1, top);
    r.Triangle(11, 5, 15, 1, 15, 11, side);
    r.Triangle(11, 5, 15, 11, 11, 14, side);
}

void Database(Raster& r)
{
    r.Box(2, 3, 12, 11, kSilver);
    r.Disc(8, 3, 2, kWhite);
    // Covers the disc except its rows 1 and 5, where three pixels each remain as a slight bulge
    // above and below the lid.
    r.Fill(2, 2, 12, 3, kWhite);
    r.Frame(2, 2, 12, 3, kBlack);
    r.Fill(2, 8, 12, 1, kBlack);
}

void Screen(Raster& r)
{
    r.Box(1, 1, 14, 11, kTeal);
    r.Fill(6, 12, 4, 2, kGrey);
    r.Fill(3, 14, 10, 1, kBlack);
}

void PageWithLetter(Raster& r, const char* letter, Rgb color)
{
    Page(r);
    // At scale 2 the letter takes 6 x 10 pixels, from (5, 5) to (10, 14), so its last row lies on
    // the page's bottom edge.
    r.Text(5, 5, letter, color, 2);
}

} // namespace

void DrawPictogram(int id, Raster& r)
{
    // A number added here needs an image count from PictureImageCount too, or DrawPicture returns
    // nothing before reaching this switch; past 101 that also means raising kMaxPictureId.
    switch (id) {
    case 1: Page(r); Plus(r, 10, 10, kGreen); break;
    case 2: Page(r); TextLines(r, 4, 4, 6, 3); Magnifier(r, 7, 8); break;
    case 3: Page(r); TextLines(r, 4, 4, 6, 3); Pencil(r); break;
    case 4: Cross(r, 2, 2, 12, kRed); break;
    // The arrow's tip falls at x 16, outside the square, and is cut off there.
    case 5: r.Box(2, 1, 8, 14, kBrown); r.Set(8, 8, kGold); r.Fill(10, 7, 4, 2, kGreen); ArrowRight(r, 12, 4, 8, kGreen); break;
    case 6: Tick(r, 3, 3, kGreen); break;
    case 7: r.Ring(8, 8, 6, kRed); r.Ring(8, 8, 5, kRed); r.Line(4, 12, 12, 4, kRed); r.Line(4, 11, 11, 4, kRed); break;
    case 8: r.Box(1, 4, 14, 8, kSilver, kGrey); r.Fill(3, 9, 2, 2, kBlack); r.Fill(7, 9, 2, 2, kBlack); r.Fill(11, 9, 2, 2, kBlack); break;
    case 9: Calendar(r); break;
    case 10: r.Triangle(8, 1, 1, 8, 15, 8, kRed); r.Box(3, 8, 10, 7, kWhite); r.Fill(7, 11, 3, 4, kBrown); break;
    // The white triangle wipes part of the box's lower edge in row 10, so the tail opens into the
    // bubble; the two lines then outline the tail.
    case 11: r.Box(1, 1, 14, 10, kWhite); r.Triangle(3, 10, 7, 10, 3, 14, kWhite); r.Line(3, 11, 3, 14, kBlack); r.Line(3, 14, 7, 10, kBlack); TextLines(r, 3, 3, 10, 3, kBlue); break;
    case 12: Folder(r); r.Triangle(4, 13, 8, 8, 16, 8, kGold); break;
    case 13: Page(r); for (int y = 3; y < 13; y += 3) { r.Box(4, y, 3, 3, kWhite); r.Fill(8, y + 1, 3, 1, kGrey); } r.Set(5, 4, kBlue); break;
    case 14: Floppy(r); r.Text(6, 9, "F", kBlack); break;
    case 15: Floppy(r); Plus(r, 11, 11, kGreen); break;
    case 16: r.Fill(1, 3, 1, 10, kBlack); r.Fill(14, 3, 1, 10, kBlack); r.Fill(3, 7, 10, 2, kBlue); ArrowLeft(r, 2, 4, 8, kBlue); ArrowRight(r, 10, 4, 8, kBlue); break;
    case 17: TextLines(r, 1, 3, 8, 6, kBlack); ArrowUp(r, 9, 1, 7, kBlue); ArrowDown(r, 9, 10, 7, kBlue); r.Fill(12, 4, 1, 6, kBlue); break;
    case 18: Printer(r); r.Disc(12, 12, 3, kGold); r.Disc(12, 12, 1, kBrown); break;
    case 19: Chart(r); break;
    case 20: Printer(r); break;
    case 21: PageWithLetter(r, "W", kBlue); break;
    case 22: PageWithLetter(r, "X", kGreen); break;
    case 23: PageWithLetter(r, "H", kOrange); break;
    case 24: PageWithLetter(r, "T", kBlack); break;
    case 25: r.Box(0, 0, 16, 15, kSilver, kGrey); Page(r, 3, 1); TextLines(r, 5, 4, 6, 5); break;
    case 26: Screen(r); ArrowUp(r, 3, 2, 5, kWhite); ArrowDown(r, 8, 7, 5, kWhite); break;
    // The plus just fits the lens: its farthest pixels have squared distance 9 + 1 = 10, the limit
    // of the disc of radius 3.
    case 27: Magnifier(r, 6, 6); Plus(r, 6, 6, kBlue); break;
    case 28: ArrowLeft(r, 3, 2, 12, kNavy); break;
    case 29: ArrowRight(r, 7, 2, 12, kNavy); break;
    case 30: r.Fill(2, 2, 2, 12, kNavy); ArrowLeft(r, 5, 2, 12, kNavy); break;
    case 31: ArrowRight(r, 5, 2, 12, kNavy); r.Fill(12, 2, 2, 12, kNavy); break;
    case 32: Page(r); Tick(r, 4, 4, kGreen); break;
    case 33: Page(r); Cross(r, 5, 5, 7, kRed); break;
    case 34: r.Box(2, 2, 12, 12, kYellow, kGold); TextLines(r, 4, 5, 8, 4, kBrown); break;
    case 35: CycleArrow(r, kBlue); break;
    // The discs must shrink from call to call, or a larger one would hide those before it.
    case 36: r.Disc(8, 8, 7, kRed); r.Disc(8, 8, 5, kWhite); r.Disc(8, 8, 3, kRed); r.Disc(8, 8, 1, kWhite); break;
    case 37: r.Triangle(9, 0, 3, 9, 8, 9, kGold); r.Triangle(8, 6, 13, 6, 6, 15, kGold); break;
    case 38: Page(r, 1, 0); Page(r, 4, 2); break;
    case 39: Person(r, 4, 2, kNavy); r.Fill(7, 8, 1, 4, kRed); break;
    case 44: Coin(r, 8, 8); break;
    case 45: Book(r, kGreen); r.Text(7, 5, "$", kYellow); break;
    case 46: Page(r); TextLines(r, 4, 9, 6, 3); r.Text(6, 3, "$", kGreen); break;
    case 47: Page(r); r.Line(2, 14, 12, 1, kRed); r.Line(3, 14, 13, 1, kRed); break;
    case 48: Floppy(r); r.Text(7, 9, "+", kRed); break;
    case 49: Folder(r); r.Text(6, 7, "+", kRed); break;
    case 50: r.Box(0, 3, 16, 10, kGreen, kBlack); r.Disc(8, 8, 3, kWhite); r.Text(7, 6, "$", kGreen); break;
    case 51: Page(r); Cross(r, 4, 4, 7, kBlack); break;
    // Bars at x 3, 8 and 13 carry knobs whose tops are at 3 + x / 2, that is 4, 7 and 9.
    case 52: for (int x = 3; x < 14; x += 5) { r.Fill(x, 1, 1, 14, kBlack); r.Box(x - 2, 3 + x / 2, 5, 3, kSilver); } break;
    case 53: Page(r, 4, 0); Page(r, 2, 1); Page(r, 0, 1); break;
    case 54: Envelope(r); ArrowDown(r, 9, 9, 7, kGreen); break;
    case 55: Lock(r, true, kGold); break;
    case 56: Envelope(r); Cross(r, 8, 8, 7, kRed); break;
    case 57: Cheque(r, kBlue); ArrowRight(r, 9, 8, 8, kGreen); break;
    case 58: Cheque(r, kBlue); ArrowLeft(r, 0, 8, 8, kRed); break;
    case 59: Page(r); for (int y = 4; y < 13; y += 3) { r.Fill(4, y, 2, 2, kGreen); r.Fill(7, y, 4, 1, kGrey); } break;
    case 60: Person(r, 4, 2, kBlue); break;
    case 61: r.Fill(2, 1, 3, 7, kRed); r.Box(1, 7, 14, 8, kSilver); r.Triangle(5, 7, 9, 4, 9, 7, kSilver); r.Fill(4, 10, 2, 2, kBlue); r.Fill(9, 10, 2, 2, kBlue); break;
    case 62: r.Text(0, 2, "A", kBlue, 2); r.Text(10, 8, "B", kRed); ArrowRight(r, 7, 3, 5, kBlack); ArrowLeft(r, 5, 9, 5, kBlack); break;
    case 63: r.Triangle(8, 1, 0, 6, 15, 6, kBrown); r.Box(1, 6, 14, 9, kSilver); r.Box(5, 9, 6, 6, kBrown); break;
    case 64: r.Triangle(1, 8, 5, 3, 5, 13, kGold); r.Box(5, 3, 10, 11, kGold, kBrown); r.Set(3, 8, kBlack); r.Text(7, 6, "1", kBrown); break;
    case 65: Calendar(r); r.Fill(10, 11, 4, 3, kBlue); break;
    case 66: CycleArrow(r, kGreen); break;
    case 67: Database(r); ArrowDown(r, 5, 10, 7, kGreen); break;
    case 68: Cube(r, kGold, kYellow, kBrown); break;
    case 69: r.Line(1, 14, 14, 14, kBlack); r.Line(1, 13, 5, 7, kRed); r.Line(5, 7, 9, 10, kRed); r.Line(9, 10, 14, 2, kRed); r.Text(1, 1, "$", kGreen); break;
    case 70: Envelope(r); break;
    case 71: Cube(r, kGold, kYellow, kBrown); ArrowRight(r, 0, 6, 7, kGreen); break;
    case 72: Tree(r); ArrowUp(r, 6, 10, 5, kRed); break;
    case 73: Tree(r); ArrowDown(r, 6, 11, 5, kRed); break;
    case 74: Building(r); break;
    case 75: Cheque(r, kGreen); ArrowLeft(r, 10, 8, 6, kGreen); break;
    case 76: Cheque(r, kRed); ArrowRight(r, 10, 8, 6, kRed); break;
    case 77: r.Ring(5, 8, 4, kGold); r.Ring(5, 8, 3, kGold); r.Fill(9, 7, 6, 2, kGold); r.Fill(12, 9, 1, 3, kGold); r.Fill(14, 9, 1, 2, kGold); break;
    case 78: r.Box(5, 1, 6, 4, kBlue); r.Line(8, 5, 8, 8, kBlack); r.Line(3, 8, 12, 8, kBlack); r.Box(1, 9, 5, 5, kGreen); r.Box(10, 9, 5, 5, kGreen); break;
    case 79: for (int i = 0; i < 3; ++i) { r.Disc(3, 3 + 5 * i, 1, i == 0 ? kRed : i == 1 ? kGreen : kBlue); r.Fill(6, 3 + 5 * i, 8, 1, kBlack); } break;
    case 80: Person(r, 0, 2, kBlue); Magnifier(r, 10, 8); break;
    case 81: r.Triangle(3, 1, 12, 1, 8, 8, kGold); r.Triangle(8, 8, 3, 14, 12, 14, kGold); r.Fill(2, 0, 12, 1, kBrown); r.Fill(2, 15, 12, 1, kBrown); break;
    case 82: Lock(r, true, kRed); break;
    case 83: Lock(r, false, kGreen); break;
    case 84: Book(r, kNavy); r.Text(7, 5, "#", kWhite); break;
    case 85: Floppy(r); break;
    case 86: for (int i = 1; i < 16; i += 4) { r.Fill(i, 1, 1, 14, kBlack); r.Fill(1, i, 14, 1, kBlack); } break;
    case 87: Cube(r, kBlue, kTeal, kNavy); break;
    case 88: r.Box(2, 2, 12, 12, kBlue, kBlue); break;
    case 89: r.Text(0, 3, "A", kBlack, 2); r.Text(8, 7, "A", kBlue); r.Text(12, 7, "A", kRed); break;
    // Starts left of the square so that the upper left corner is hatched too: the stroke from x
    // -13 enters there and ends at (2, 0).
    case 90: for (int i = -16; i < 16; i += 3) r.Line(i, 15, i + 15, 0, kBrown); break;
    case 91: r.Disc(8, 8, 7, kSilver); r.Disc(5, 5, 2, kRed); r.Disc(11, 5, 2, kGreen); r.Disc(5, 11, 2, kBlue); r.Disc(11, 11, 2, kYellow); break;
    case 92: Folder(r); ArrowUp(r, 4, 6, 8, kGreen); break;
    case 93: r.Box(1, 1, 7, 7, kWhite); r.Fill(2, 4, 5, 1, kBlack); r.Fill(4, 2, 1, 5, kBlack); r.Line(4, 8, 4, 13, kGrey); r.Line(4, 13, 8, 13, kGrey); TextLines(r, 9, 11, 6, 2, kBlack); break;
    case 94: r.Disc(8, 8, 7, kBlue); r.Triangle(8, 8, 8, 0, 15, 8, kRed); r.Triangle(8, 8, 15, 8, 13, 13, kYellow); break;
    case 95: for (int i = 0; i < 3; ++i) { r.Box(1, 1 + 5 * i, 4, 4, i == 0 ? kRed : i == 1 ? kGreen : kBlue); r.Fill(7, 3 + 5 * i, 8, 1, kBlack); } break;
    // Marks stand at odd x; 1, 5, 9 and 13 leave remainder 1 and are four pixels long, the others
    // two.
    case 96: r.Box(0, 5, 16, 6, kYellow); for (int x = 1; x < 16; x += 2) r.Fill(x, 5, 1, x % 4 == 1 ? 4 : 2, kBlack); break;
    case 97: Chart(r); Page(r, 9, 6); break;
    case 98: ArrowUp(r, 2, 4, 12, kNavy); break;
    case 99: ArrowDown(r, 2, 5, 12, kNavy); break;
    case 100: ArrowUp(r, 2, 1, 12, kNavy); ArrowUp(r, 2, 7, 12, kNavy); break;
    case 101: ArrowDown(r, 2, 2, 12, kNavy); ArrowDown(r, 2, 8, 12, kNavy); break;
    // Unassigned numbers leave the raster as it was.
    default: break;
    }
}

} // namespace zovaz

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zovaz {

using Rgb = std::uint32_t; // 0x00RRGGBB

constexpr Rgb MakeRgb(int r, int g, int b) { return Rgb((r << 16) | (g << 8) | b); }

// The background of every picture, which is also its transparent colour.
constexpr Rgb kOlive = MakeRgb(128, 128, 0);
constexpr Rgb kBlack = MakeRgb(0, 0, 0);
constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kGrey = MakeRgb(128, 128, 128);
constexpr Rgb kSilver = MakeRgb(192, 192, 192);
constexpr Rgb kRed = MakeRgb(200, 0, 0);
constexpr Rgb kGreen = MakeRgb(0, 140, 0);
constexpr Rgb kBlue = MakeRgb(0, 0, 200);
constexpr Rgb kNavy = MakeRgb(0, 0, 128);
constexpr Rgb kYellow = MakeRgb(255, 255, 0);
constexpr Rgb kGold = MakeRgb(230, 170, 0);
constexpr Rgb kBrown = MakeRgb(140, 70, 0);
constexpr Rgb kTeal = MakeRgb(0, 128, 128);
constexpr Rgb kOrange = MakeRgb(240, 110, 0);
constexpr Rgb kSkin = MakeRgb(250, 200, 150);

// A small picture with the drawing steps the pictograms are made of.
// Drawing outside the picture is cut off.
class Raster {
public:
    Raster(int width, int height, Rgb background = kOlive);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb Pixel(int x, int y) const;
    void Set(int x, int y, Rgb color);
    const std::vector<Rgb>& Pixels() const { return m_pixels; }

    void Fill(int x, int y, int w, int h, Rgb color);
    void Frame(int x, int y, int w, int h, Rgb color);
    // Filled with `fill`, framed with `frame`.
    void Box(int x, int y, int w, int h, Rgb fill, Rgb frame = kBlack);
    void Line(int x0, int y0, int x1, int y1, Rgb color);
    void Disc(int cx, int cy, int r, Rgb color);
    void Ring(int cx, int cy, int r, Rgb color);
    // A filled triangle.
    void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb color);
    // Capitals, digits and a few signs in a 3 x 5 font, one pixel apart;
    // scale 2 doubles every pixel.
    void Text(int x, int y, std::string_view text, Rgb color, int scale = 1);
    // Copies another raster at (x, y), leaving out its background.
    void Stamp(int x, int y, const Raster& other);

private:
    int m_width;
    int m_height;
    Rgb m_background;
    std::vector<Rgb> m_pixels;
};

} // namespace zovaz

/*
 * Paints simple shapes, tiny letters and other rasters into a grid of pixels held row by row in
 * one vector. The shapes end in Set, which drops pixels outside the grid, so a drawing that runs
 * over an edge is cut there. Later calls replace earlier pixels; nothing is blended. The
 * background colour fills a new raster and is kept, because Stamp treats it as transparent in the
 * raster it copies from.
 */
#include "glyphs/Raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zovaz {

namespace {

// Rows of three bits, top first, for the characters pictures write.
struct FontChar {
    char Ch;
    // Bit 4 is the left column: a row of 6 (110) lights the left and middle pixels.
    std::array<std::uint8_t, 5> Rows;
};

constexpr FontChar kFont[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'N', {5, 7, 7, 7, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'W', {5, 5, 7, 7, 5}},
    {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'$', {3, 6, 2, 3, 6}},
    {'#', {5, 7, 5, 7, 5}}, {'?', {6, 1, 2, 0, 2}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}},
    {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'%', {5, 1, 2, 4, 5}}, {'!', {2, 2, 2, 0, 2}},
};

const FontChar* FindChar(char ch)
{
    for (const FontChar& c : kFont)
        if (c.Ch == ch)
            return &c;
    return nullptr;
}

} // namespace

Raster::Raster(int width, int height, Rgb background)
    : m_width(width)
    , m_height(height)
    , m_background(background)
    , m_pixels(std::size_t(width) * std::size_t(height), background)
{
}

// Unlike Set this does not test the position; the caller keeps x and y inside.
Rgb Raster::Pixel(int x, int y) const
{
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

void Raster::Set(int x, int y, Rgb color)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = color;
}

void Raster::Fill(int x, int y, int w, int h, Rgb color)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, color);
}

void Raster::Frame(int x, int y, int w, int h, Rgb color)
{
    Fill(x, y, w, 1, color);
    Fill(x, y + h - 1, w, 1, color);
    Fill(x, y, 1, h, color);
    Fill(x + w - 1, y, 1, h, color);
}

void Raster::Box(int x, int y, int w, int h, Rgb fill, Rgb frame)
{
    Fill(x, y, w, h, fill);
    Frame(x, y, w, h, frame);
}

// Bresenham's line, both ends included: from (0, 0) to (2, 1) it paints (0, 0), (1, 1) and (2, 1).
void Raster::Line(int x0, int y0, int x1, int y1, Rgb color)
{
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Set(x0, y0, color);
        if (x0 == x1 && y0 == y1)
            return;
        // Taken once per step, so both tests judge the same error and one step can move in x and y
        // together.
        int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// The r / 2 rounds the shape: with r = 2 the limit is 5, which makes the tips three pixels wide
// instead of one.
void Raster::Disc(int cx, int cy, int r, Rgb color)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r / 2)
                Set(cx + x, cy + y, color);
}

void Raster::Ring(int cx, int cy, int r, Rgb color)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            int d = x * x + y * y;
            // What Disc paints for r but not for r - 1.
            if (d <= r * r + r / 2 && d > (r - 1) * (r - 1) + (r - 1) / 2)
                Set(cx + x, cy + y, color);
        }
}

void Raster::Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb color)
{
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    int area = edge(x0, y0, x1, y1, x2, y2);
    // The three edge values sum to the area, so at zero only pixels exactly on the line would pass
    // the test below, leaving gaps in a slanted one.
    if (area == 0) {
        Line(x0, y0, x1, y1, color);
        Line(x1, y1, x2, y2, color);
        return;
    }
    for (int y = std::min({y0, y1, y2}); y <= std::max({y0, y1, y2}); ++y)
        for (int x = std::min({x0, x1, x2}); x <= std::max({x0, x1, x2}); ++x) {
            int a = edge(x0, y0, x1, y1, x, y);
            int b = edge(x1, y1, x2, y2, x, y);
            int c = edge(x2, y2, x0, y0, x, y);
            // Either sign will do, so the corners may come in either turning order.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
                Set(x, y, color);
        }
}

void Raster::Text(int x, int y, std::string_view text, Rgb color, int scale)
{
    for (char ch : text) {
        if (const FontChar* c = FindChar(ch))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (c->Rows[std::size_t(row)] & (4 >> col))
                        Fill(x + col * scale, y + row * scale, scale, scale, color);
        // Three columns and a blank one; a character without a glyph still takes its cell.
        x += 4 * scale;
    }
}

void Raster::Stamp(int x, int y, const Raster& other)
{
    for (int j = 0; j < other.m_height; ++j)
        for (int i = 0; i < other.m_width; ++i)
            if (other.Pixel(i, j) != other.m_background)
                Set(x + i, y + j, other.Pixel(i, j));
}

} // namespace zovaz

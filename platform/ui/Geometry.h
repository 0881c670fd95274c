/*
 * Plain integer points, sizes and rectangles whose helpers answer new values and leave their
 * operands unchanged.
 */
#pragma once

#include <algorithm>

namespace plat {

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive, as everywhere in the toolkit.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // The left and top edges count as inside, the right and bottom ones do not: {0, 0, 10, 10}
    // holds (0, 0) but not (10, 10).
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // Negative amounts shrink the rectangle: {0, 0, 10, 10} with (-2, 0) gives {2, 0, 8, 10}.
    TRect Inflate(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    TRect Intersect(const TRect& o) const
    {
        TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
        // Rectangles that miss or merely touch each other give all zeros, so the result compares
        // equal to TRect{}.
        if (r.IsEmpty())
            return {};
        return r;
    }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

} // namespace plat

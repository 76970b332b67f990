/*
 * Cell coordinates for views: TPoint adds and subtracts component by component, and TRect's
 * changing members alter the rectangle in place and return it, so calls chain as in r.Grow(-1,
 * -1).Move(2, 0). Because B is exclusive, size() is B minus A, and a rectangle whose B is not past
 * A on some axis is empty.
 */
#pragma once
// Points and rectangles in screen cells. A rectangle is half-open: A is the
// top-left cell inside it, B the first cell past its bottom-right corner.

#include <algorithm>

namespace tv {

struct TPoint {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(TPoint, TPoint) = default;
    constexpr TPoint& operator+=(TPoint o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr TPoint& operator-=(TPoint o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    friend constexpr TPoint operator+(TPoint a, TPoint b) { return a += b; }
    friend constexpr TPoint operator-(TPoint a, TPoint b) { return a -= b; }
};

struct TRect {
    TPoint a;
    TPoint b;

    constexpr TRect() = default;
    constexpr TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    constexpr TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    friend constexpr bool operator==(const TRect&, const TRect&) = default;

    constexpr TRect& Move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Negative amounts shrink the rectangle: Grow(-1, -1) on (0,0,10,5) gives (1,1,9,4).
    constexpr TRect& Grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Rectangles that do not meet leave B at or before A on some axis, so empty() becomes true;
    // for example (0,0,5,5) with (7,0,9,5) gives (7,0,5,5).
    constexpr TRect& Intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
    constexpr TRect& Union(const TRect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
        return *this;
    }
    constexpr bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    constexpr bool empty() const { return a.x >= b.x || a.y >= b.y; }
    constexpr TPoint size() const { return b - a; }
};

} // namespace tv

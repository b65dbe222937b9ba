// The edge walk behind every triangle: rows and columns whose pixel centres the triangle covers.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace raster_detail {

// First whole-pixel index whose centre is at or beyond `edge`: ceil(edge - 0.5).
// Far-off coordinates are held to a range that converts to int safely; they lie outside any frame either way.
inline int FirstCentreAtOrAfter(double edge) {
    // ceil without a library call (x86-64's baseline has no rounding instruction): truncate, then step up.
    const double x = std::clamp(edge, -1e8, 1e8) - 0.5;
    const int truncated = static_cast<int>(x);
    return truncated + (truncated < x);
}

// x of the edge from a to b at height y. Multiplying before dividing keeps a centre that lies exactly on the
// edge exact, and an edge shared by two triangles is always evaluated from the same (top, bottom) pair.
inline double EdgeX(double ax, double ay, double bx, double by, double y) {
    return ax + ((y - ay) * (bx - ax)) / (by - ay);
}

} // namespace raster_detail

template <typename Span>
void WalkTriangle(int width, int height, const ScreenPoint (&points)[3], Span&& span) {
    const ScreenPoint* p[3] = {&points[0], &points[1], &points[2]};
    // Sort top to bottom; equal heights keep their order (the result does not depend on it).
    if (p[1]->y < p[0]->y) {
        std::swap(p[0], p[1]);
    }
    if (p[2]->y < p[1]->y) {
        std::swap(p[1], p[2]);
    }
    if (p[1]->y < p[0]->y) {
        std::swap(p[0], p[1]);
    }
    const double x0 = p[0]->x, y0 = p[0]->y, x1 = p[1]->x, y1 = p[1]->y, x2 = p[2]->x, y2 = p[2]->y;
    if (!(y2 > y0)) {
        return; // no height (or not a number)
    }
    // Which side the middle vertex is on: the long edge 0-2 against the middle vertex.
    const double cross = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (cross == 0) {
        return; // no area
    }
    const bool middleOnRight = cross > 0;

    int rowBegin = std::max(raster_detail::FirstCentreAtOrAfter(y0), 0);
    const int rowEnd = std::min(raster_detail::FirstCentreAtOrAfter(y2), height);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const double centreY = y + 0.5;
        const double longX = raster_detail::EdgeX(x0, y0, x2, y2, centreY);
        const double shortX = centreY < y1 ? raster_detail::EdgeX(x0, y0, x1, y1, centreY)
                                           : raster_detail::EdgeX(x1, y1, x2, y2, centreY);
        const double left = middleOnRight ? longX : shortX;
        const double right = middleOnRight ? shortX : longX;
        const int xBegin = std::max(raster_detail::FirstCentreAtOrAfter(left), 0);
        const int xEnd = std::min(raster_detail::FirstCentreAtOrAfter(right), width);
        if (xBegin < xEnd) {
            span(y, xBegin, xEnd);
        }
    }
}

} // namespace engine

// What the skin's parts (building, painting, input, the opening) share: its timer and subclass identities,
// and small conversions between the skin's geometry and the system's.
#pragma once

#include "dialog/model/adjustment_model.h"
#include "dialog/skin/core/outline.h"
#include "dialog/skin/core/skin_layout.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace dialog::skin::win32 {

inline constexpr UINT_PTR kDragSubclassId = 0x5C2;
inline constexpr UINT_PTR kSshotsChangerTimer = 1;

inline bool Inside(const Box& box, POINT at) {
    return at.x >= box.left && at.x < box.Right() && at.y >= box.top && at.y < box.Bottom();
}

inline POINT PointOf(LPARAM lparam) {
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

// The outline as a region moved by (dx, dy); null when the system cannot make it.
inline HRGN OutlineRegion(const Outline& outline, int dx = 0, int dy = 0) {
    std::vector<POINT> points(outline.size());
    std::transform(outline.begin(), outline.end(), points.begin(), [dx, dy](const OutlinePoint& p) {
        return POINT{p.x + dx, p.y + dy};
    });
    return CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
}

} // namespace dialog::skin::win32

/*
 * Reads the committed art for the tests. It loads whole files as bytes and decodes 24-bit BMPs
 * into top-down RGB. It also rasterises a polygon into a Mask by filling each pixel whose centre
 * has a non-zero winding number. Mask::near supplies the one-pixel slack the art checks compare
 * with.
 */
#include "dialog/skin/tests/art_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace dialog::skin::testing {

namespace {
// Reads an unsigned little-endian integer of up to four bytes at the given offset, and throws if
// it would run past the end. For example, the bytes 0x01 0x02 give 0x0201.
std::uint32_t Le(const std::string& d, std::size_t at, int bytes) {
    if (at + bytes > d.size()) {
        throw std::runtime_error("bitmap truncated");
    }
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(d[at + i]);
    }
    return v;
}
} // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bitmap ReadBmp(const std::string& path) {
    const std::string d = ReadFile(path);
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
        throw std::runtime_error(path + ": not a bitmap");
    }
    Bitmap b;
    // The header fields are read at fixed offsets: pixel-data offset, width, height, bit count and
    // compression. A negative height marks rows stored top-down.
    const std::uint32_t offset = Le(d, 10, 4);
    b.width = static_cast<std::int32_t>(Le(d, 18, 4));
    const auto rawHeight = static_cast<std::int32_t>(Le(d, 22, 4));
    b.height = std::abs(rawHeight);
    b.bitsPerPixel = static_cast<int>(Le(d, 28, 2));
    if (Le(d, 30, 4) != 0) {
        throw std::runtime_error(path + ": compressed bitmap");
    }
    // Other depths come back with their header fields filled in but an empty rgb.
    if (b.bitsPerPixel != 24) {
        return b; // the caller checks the format
    }
    // Each stored row is padded to a multiple of 4 bytes: a 35-pixel row of 105 bytes takes 108.
    const std::size_t stride = (static_cast<std::size_t>(b.width) * 3 + 3) / 4 * 4;
    if (offset + stride * b.height > d.size()) {
        throw std::runtime_error(path + ": pixel data truncated");
    }
    b.rgb.resize(static_cast<std::size_t>(b.width) * b.height * 3);
    for (int y = 0; y < b.height; ++y) {
        // A positive height means rows are stored bottom-up, so output row 0 reads the last stored
        // row.
        const int srcRow = rawHeight > 0 ? b.height - 1 - y : y;
        const char* row = d.data() + offset + stride * srcRow;
        for (int x = 0; x < b.width; ++x) {
            auto* px = &b.rgb[(static_cast<std::size_t>(y) * b.width + x) * 3];
            // Stored pixels are in blue, green, red order; this reverses them to red, green, blue.
            px[0] = static_cast<std::uint8_t>(row[x * 3 + 2]);
            px[1] = static_cast<std::uint8_t>(row[x * 3 + 1]);
            px[2] = static_cast<std::uint8_t>(row[x * 3 + 0]);
        }
    }
    return b;
}

// Neighbours off the mask count as unset, because get checks bounds.
bool Mask::near(int x, int y) const {
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            if (get(x + i, y + j)) {
                return true;
            }
        }
    }
    return false;
}

Mask FillPolygon(const dialog::skin::Outline& points, int width, int height, int dx, int dy) {
    Mask m(width, height);
    const std::size_t n = points.size();
    for (int y = 0; y < height; ++y) {
        // Each row is sampled at its pixel centre, which never equals an integer vertex y.
        const double yc = y + 0.5;
        std::vector<std::pair<double, int>> crossings;
        for (std::size_t i = 0; i < n; ++i) {
            const double x0 = points[i].x + dx, y0 = points[i].y + dy;
            const double x1 = points[(i + 1) % n].x + dx, y1 = points[(i + 1) % n].y + dy;
            // A horizontal edge never crosses a scan line, and its slope would divide by zero.
            if (y0 == y1) {
                continue;
            }
            if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0)) {
                // The crossing x is interpolated along the edge. It is tagged +1 when the edge
                // runs towards larger y and -1 otherwise.
                crossings.emplace_back(x0 + (yc - y0) * (x1 - x0) / (y1 - y0), y1 > y0 ? 1 : -1);
            }
        }
        // Sorting by x lets the running sum give the winding number of each gap between
        // consecutive crossings.
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t j = 0; j + 1 < crossings.size(); ++j) {
            winding += crossings[j].second;
            if (winding == 0) {
                continue;
            }
            // A pixel is filled when its centre x + 0.5 lies at or past the left crossing and
            // before the right one. For example, crossings at 10.3 and 14.6 fill pixels 10 to 14,
            // since ceil(9.8) = 10 and ceil(14.1) = 15. Spans are clamped to [0, width).
            const int a = std::max(0, static_cast<int>(std::ceil(crossings[j].first - 0.5)));
            const int b = std::min(width, static_cast<int>(std::ceil(crossings[j + 1].first - 0.5)));
            for (int x = a; x < b; ++x) {
                m.set(x, y);
            }
        }
    }
    return m;
}

} // namespace dialog::skin::testing

// SPDX-License-Identifier: MIT
#include "view/paint_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "view/look.h"

namespace view {

namespace {
// Stateless painting arithmetic: the square a circle fills, the border's width and its split into
// shaded bands, and font sizes in pixels.
constexpr double kBorderDesignPixels = 2;
constexpr int kBorderBands = static_cast<int>(kBorderShades.size());
}  // namespace

scene::Rect circleBox(const scene::Rect& box)
{
    const scene::Twips d = std::min(box.width, box.height);
    // A box 300 wide and 200 high gives d = 200, moved right by 50.
    return {box.left + (box.width - d) / 2, box.top + (box.height - d) / 2, d, d};
}

int pictureBorderPixels(double scale)
{
    return std::max(1, static_cast<int>(std::lround(kBorderDesignPixels * scale)));
}

std::vector<BorderBand> pictureBorderBands(int borderPixels)
{
    std::vector<BorderBand> out;
    // A width of zero or less gives no bands, so the divisions below never run with zero.
    const int bands = std::min(kBorderBands, borderPixels);
    for (int band = 0; band < bands; ++band) {
        // Neighbouring bands share this bound, so no pixel is lost: 3 pixels split into 1 and 2.
        const int from = borderPixels * band / bands;
        const int to = borderPixels * (band + 1) / bands;
        const BorderShade& s = kBorderShades[static_cast<std::size_t>(band)];
        out.push_back({from, to - from, s.topLeft, s.bottomRight});
    }
    return out;
}

double fontPixels(float points, double scale)
{
    const double pt = points > 0 ? points : scene::kDefaultFontPoints;
    return pt * 96.0 / 72.0 * scale;
}

}  // namespace view

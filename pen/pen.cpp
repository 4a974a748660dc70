// SPDX-License-Identifier: MIT
#include "pen/pen.h"

#include <array>

#include "scene/palette.h"
#include "scene/require.h"

namespace pen {

namespace {
constexpr std::int16_t kEraser = scene::palette::kWhite;

// What choosing a palette entry sets, by the entry's index 0..11.
struct PaletteEntry {
    std::int16_t color;        // palette colour; 15 is the eraser
    int widthPx;               // stroke width in pixels
    scene::Twips cursorWidth;  // eraser cursor width, 0 when not changed
};
// Thin row 3 px, thick row 6 px; the erasers size the cursor to about their
// width (its height of 375 twips limits the thick one's circle).
constexpr std::array<PaletteEntry, 12> kPaletteEntries = {{
    {scene::palette::kRed, 3, 0},
    {scene::palette::kYellow, 3, 0},
    {scene::palette::kBlue, 3, 0},
    {kEraser, 15, 200},
    {scene::palette::kRed, 6, 0},
    {scene::palette::kYellow, 6, 0},
    {scene::palette::kBlue, 6, 0},
    {kEraser, 25, 400},
    {scene::palette::kGreen, 3, 0},
    {scene::palette::kPurple, 3, 0},
    {scene::palette::kGreen, 6, 0},
    {scene::palette::kPurple, 6, 0},
}};

bool inEraserMode(const scene::FormVariables& vars)
{
    return vars.penColor == kEraser;
}

InkPoint lastPoint(const scene::FormVariables& vars)
{
    return {vars.lastX, vars.lastY};
}
}  // namespace

void option1Click(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink, std::int16_t index)
{
    SCENE_REQUIRE(index >= 0 && index < static_cast<int>(kPaletteEntries.size()), "no such palette entry");
    const PaletteEntry& entry = kPaletteEntries[static_cast<std::size_t>(index)];
    scene.shape3.setVisible(false);
    vars.penColor = entry.color;
    ink.setStrokeWidth(entry.widthPx);
    if (entry.cursorWidth > 0) scene.shape3.setWidth(entry.cursorWidth);
}

void gamenMouseDown(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink,
                    const scene::MouseEvent& e)
{
    if (e.button == scene::mouse::kLeft) {
        // Every left press begins its own undo step.
        ink.endAction();
        vars.penDown = 1;
        if (inEraserMode(vars)) scene.shape3.setVisible(true);
    }
    if (e.button == scene::mouse::kRight) ink.wipe();
    vars.lastX = e.x;
    vars.lastY = e.y;
}

void gamenMouseMove(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink,
                    const scene::MouseEvent& e)
{
    scene::Object& cursor = scene.shape3;
    cursor.moveTo(e.x - cursor.width() / 2, e.y - cursor.height() / 2);
    if (vars.penDown == 1) {
        if (inEraserMode(vars)) {
            ink.eraseSegment(lastPoint(vars), {e.x, e.y});
        } else {
            ink.drawSegment(lastPoint(vars), {e.x, e.y}, scene::paletteColor(vars.penColor));
        }
    }
    vars.lastX = e.x;
    vars.lastY = e.y;
}

void gamenMouseUp(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink, const scene::MouseEvent&)
{
    vars.penDown = 0;
    scene.shape3.setVisible(false);
    ink.endAction();
}

}  // namespace pen

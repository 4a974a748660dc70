// SPDX-License-Identifier: MIT
#include "deal/glide.h"

#include "deal/pacing.h"
#include "scene/palette.h"

namespace deal {

float glideStep(float dx, int n)
{
    return (dx * -1.0f) / static_cast<float>(n);
}

float verticalStep(float dy, int n)
{
    return dy / static_cast<float>(n);
}

bool glideGoesOn(float counter, float end, float step)
{
    return step < 0.0f ? counter >= end : counter <= end;
}

void glide(scene::Scene& scene, scene::Platform& platform, scene::Object& sweet, const scene::Object& target,
           int n, scene::Twips e, Pace pace)
{
    const float dx = sweet.left() - target.left();
    const float dy = sweet.top() - target.top() + e;
    const scene::Twips homeLeft = sweet.left();
    const scene::Twips homeTop = sweet.top();
    const float step = glideStep(dx, n);
    const float rise = verticalStep(dy, n);
    const float end = target.left();
    float counter = sweet.left();

    int shown = 0;
    bool moving = true;
    // Once an addition leaves the counter where it was (a zero step), the
    // loop test can never fail: such a glide stops when it has shown n + 1
    // frames.
    while (glideGoesOn(counter, end, step) && (moving || shown <= n)) {
        sweet.moveTo(counter, sweet.top() - rise);
        if (pace == Pace::SpeedBox) {
            pauseFrame(platform, scene.combo1);
        } else {
            pause(platform, kFixedFrameMs);
        }
        ++shown;
        const float next = counter + step;
        moving = next != counter;
        counter = next;
    }

    sweet.moveTo(homeLeft, homeTop);
    sweet.setVisible(false);
}

void applyPostAction(PostAction action, scene::Object& target)
{
    switch (action) {
        case PostAction::None:
            return;
        case PostAction::FillDish:
            target.setFillColor(scene::paletteColor(scene::palette::kRed));
            return;
        case PostAction::ShowLeftoverMarker:
            target.setVisible(true);
            return;
    }
}

void moveNumberLineMarker(scene::Scene& scene, scene::Deal deal, double x)
{
    const scene::Twips at = static_cast<scene::Twips>(x);
    scene::Object& tick = scene::numberLineMarker(scene, deal);
    scene::Object& bar = scene::numberLineBar(scene, deal);
    tick.setX1(at);
    tick.setX2(at);
    bar.setX2(at);
    // The bar's height is its own Y1 from the layout: Y2 stays level with it.
    bar.setY2(bar.y1());
}

}  // namespace deal

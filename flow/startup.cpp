// SPDX-License-Identifier: MIT
#include "flow/startup.h"

#include <cmath>
#include <cstdint>

#include "scene/lesson_parts.h"

namespace flow {

scene::Twips pileTop(float r)
{
    return static_cast<scene::Twips>(std::floor(static_cast<double>(r) * 3000.0 + 2500.0));
}

scene::Twips pileLeft(float r)
{
    return static_cast<scene::Twips>(std::floor(static_cast<double>(r) * 2000.0 + 11520.0));
}

void formLoad(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    scene.form1.setCaption(kWindowCaption);
    platform.randomize();

    // The title screen: the picture area and every lesson control hidden.
    scene.gamen.setVisible(false);
    scene.command3.setVisible(false);
    scene.command4.setVisible(false);
    scene.command5.setVisible(false);
    scene.command6.setVisible(false);
    scene.command7.setVisible(false);
    scene.check1.setVisible(false);
    scene.check2.setVisible(false);

    vars.penColor = 12;
    scene.shape3.setVisible(false);
    vars.penDown = 0;
    vars.nextPressed = 0;

    // Complete the pile: each new sweet repeats a designed picture and gets
    // a random place, its top drawn before its left.
    for (int i = scene::kDesignedSweets; i < scene::kSweets; ++i) {
        scene::Object& sweet = scene.createElement(scene.image3, static_cast<std::int16_t>(i));
        sweet.setPictureFrom(scene.image3(i % scene::kDesignedSweets));
        const float rTop = platform.nextRandom();
        sweet.setTop(pileTop(rTop));
        const float rLeft = platform.nextRandom();
        sweet.setLeft(pileLeft(rLeft));
    }

    for (scene::Object* line : scene.line3.elements()) line->setVisible(false);
}

}  // namespace flow

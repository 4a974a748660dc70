// SPDX-License-Identifier: MIT
#include "view/moving_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/palette.h"
#include "scene/scene.h"

namespace {

using scene::Object;
using scene::Property;
using Step = view::MovingPicture::Step;

// A sweet between a dish painted beneath it and one painted above it, far
// apart, at scale 1.
class MovingPictureTest : public ::testing::Test {
protected:
    MovingPictureTest()
    {
        below.setLeft(600);
        below.setTop(2280);
        above.setLeft(6000);
        above.setTop(6000);
        sweet.setLeft(12000);
        sweet.setTop(3000);
        above.setVisible(true);
        below.setVisible(true);
        sweet.setVisible(true);
    }

    // The old bounds are read before the setters run, because changed() is told of a move the
    // object has already made and can't get its former place from it.
    Step moveSweet(scene::Twips left, scene::Twips top)
    {
        const scene::Rect before = sweet.paintBounds();
        sweet.setLeft(left);
        sweet.setTop(top);
        return moving.changed(order, sweet, Property::Geometry, before, map);
    }

    scene::Scene s;
    // The references and the pointers in order are taken from s, so s has to stay declared before
    // them: members are initialised in declaration order.
    Object& below = s.shape1(0);
    Object& sweet = s.image3(0);
    Object& above = s.shape1(30);
    // Paint order, bottom first.
    std::vector<Object*> order{&below, &sweet, &above};
    // At scale 1 a pixel is 15 twips, so a step from 12000 to 11000 is about 67 pixels.
    view::Viewport map{1, 0, 0};
    view::MovingPicture moving;
};

void expectStep(const Step& got, bool before, bool after, const Object* sunk, bool layer)
{
    EXPECT_EQ(got.repaintBefore, before);
    EXPECT_EQ(got.repaintAfter, after);
    EXPECT_EQ(got.sunk, sunk);
    EXPECT_EQ(got.layerChanged, layer);
}

TEST_F(MovingPictureTest, AGlideRepaintsTheCanvasOnlyWhereThePictureLeftIt)
{
    // Until now the canvas held the sweet, so its old place is repainted; the new place belongs to
    // the layer.
    expectStep(moveSweet(11000, 3000), true, false, nullptr, true);
    EXPECT_EQ(moving.floating(), &sweet);
    // Already floating, the sweet has left nothing in the canvas, so neither end of these steps is
    // repainted.
    for (scene::Twips left : {10000.f, 9000.f, 8000.f})
        expectStep(moveSweet(left, 3100), false, false, nullptr, true);
    // Hidden at the end of its glide: in neither the canvas nor the layer.
    const scene::Rect before = sweet.paintBounds();
    sweet.setVisible(false);
    expectStep(moving.changed(order, sweet, Property::Visible, before, map), false, false, nullptr, true);
    EXPECT_EQ(moving.floating(), nullptr);
}

TEST_F(MovingPictureTest, SinksIntoTheCanvasUnderWhatIsPaintedAboveIt)
{
    // Floats the sweet first; that is why the next step has no old place to repaint.
    moveSweet(11000, 3000);
    // Gliding under the upper dish: painted in the canvas, under the dish.
    expectStep(moveSweet(5900, 5900), false, true, nullptr, true);
    EXPECT_EQ(moving.floating(), nullptr);
    // Over the lower dish it still travels as a layer.
    moveSweet(11000, 3000);
    // The sunk sweet floats again after the move before this one, and meeting something painted
    // beneath it doesn't sink it.
    expectStep(moveSweet(600, 2280), false, false, nullptr, true);
    EXPECT_EQ(moving.floating(), &sweet);
}

TEST_F(MovingPictureTest, SinksWhenSomethingPaintedAboveComesToMeetIt)
{
    moveSweet(11000, 3000);
    const scene::Rect before = above.paintBounds();
    // Puts the dish 100 twips, under 7 pixels, right of and below the sweet's corner, so the two
    // overlap.
    above.setLeft(11100);
    above.setTop(3100);
    // The object that changed is the dish, so sunk has to name the sweet as the picture that went
    // back into the canvas.
    expectStep(moving.changed(order, above, Property::Geometry, before, map), true, true, &sweet, true);
    EXPECT_EQ(moving.floating(), nullptr);
}

TEST_F(MovingPictureTest, ChangesBeneathOrAwayFromItLeaveItInItsLayer)
{
    moveSweet(11000, 3000);
    const scene::Rect dish = below.paintBounds();
    below.setFillColor(scene::paletteColor(12));
    expectStep(moving.changed(order, below, Property::Fill, dish, map), true, true, nullptr, false);
    const scene::Rect far = above.paintBounds();
    // This dish is painted above the sweet but stands at 6000, 6000, far from it, so hiding it
    // concerns the canvas alone.
    above.setVisible(false);
    expectStep(moving.changed(order, above, Property::Visible, far, map), true, true, nullptr, false);
    EXPECT_EQ(moving.floating(), &sweet);
}

TEST_F(MovingPictureTest, OneLayerAtATimeAndNoneAfterDrop)
{
    Object& other = s.image3(1);
    other.setVisible(true);
    // At the front of the order, the second picture is painted beneath the sweet, yet it still
    // takes over the layer when it moves.
    order.insert(order.begin(), &other);
    moveSweet(11000, 3000);
    const scene::Rect before = other.paintBounds();
    other.setLeft(9000);
    other.setTop(1000);
    // The newcomer leaves the canvas as the sweet returns to it.
    expectStep(moving.changed(order, other, Property::Geometry, before, map), true, false, &sweet, true);
    EXPECT_EQ(moving.floating(), &other);
    moving.drop();
    EXPECT_EQ(moving.floating(), nullptr);
    // Outside the picture area's order nothing floats.
    const std::vector<Object*> none;
    const scene::Rect at = sweet.paintBounds();
    sweet.setLeft(100);
    // The sweet isn't in the empty order, so its move is a plain canvas change at both ends.
    expectStep(moving.changed(none, sweet, Property::Geometry, at, map), true, true, nullptr, false);
}

}  // namespace

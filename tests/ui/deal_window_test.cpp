// SPDX-License-Identifier: MIT
// Whole deals on the real window, with a fast speed and Next pressed as a
// teacher would, ending on their final screens.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "scene/lesson_parts.h"
#include "window_fixture.h"

namespace {

constexpr const scene::DealParts& kThreeEach = scene::kThreeEachParts;
constexpr const scene::DealParts& kFiveEach = scene::kFiveEachParts;

using uitest::describe;
using uitest::isColor;
using uitest::WindowTest;

// The centre of a circle 375 twips across at a layout place, at design size.
QPoint circleCentre(const scene::Object& o)
{
    return {18 + static_cast<int>(o.left() / 15) + 12, 58 + static_cast<int>(o.top() / 15) + 12};
}

class DealTest : public WindowTest {
protected:
    int nextClicks = 0;

    void SetUp() override
    {
        WindowTest::SetUp();
        click(s.command1);
        QLineEdit* edit = widgetAs<QComboBox>(s.combo1)->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("0.1"));  // 1 ms a frame
        // The teacher presses Next whenever it is offered.
        platform.onPass = [this] {
            QWidget* next = widget(s.command6);
            if (next->isVisible() && next->isEnabled()) {
                ++nextClicks;
                QTest::mouseClick(next, Qt::LeftButton);
            }
        };
    }

    void expectButtons(bool start, bool deals, bool correspondence)
    {
        EXPECT_EQ(widget(s.command1)->isEnabled(), start);
        EXPECT_EQ(widget(s.command3)->isEnabled(), deals);
        EXPECT_EQ(widget(s.command4)->isEnabled(), deals);
        EXPECT_TRUE(widget(s.command5)->isEnabled());
        EXPECT_FALSE(widget(s.command6)->isEnabled());
        EXPECT_EQ(widget(s.command7)->isEnabled(), correspondence);
        EXPECT_TRUE(widget(s.check1)->isEnabled());
        EXPECT_TRUE(widget(s.check2)->isEnabled());
    }
};

TEST_F(DealTest, ThreeEachThenFiveEachEndOnTheirFinalScreens)
{
    click(s.command3);
    EXPECT_EQ(nextClicks, 1);
    expectButtons(true, false, false);
    QImage img = shot();
    for (int i = kThreeEach.dishes.first; i <= kThreeEach.dishes.last; ++i) {
        EXPECT_EQ(s.shape1(i).fillColor(), 0x000000FFu) << i;
    }
    for (const scene::Object* m : s.shape2.elements()) EXPECT_TRUE(m->visible()) << m->label();
    for (const scene::Object* sweet : s.image3.elements()) EXPECT_FALSE(sweet->visible()) << sweet->label();
    // The last dish of the row and the last leftover marker are red; the pile's place is empty.
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(kThreeEach.dishes.last))), 255, 0, 0, 0))
        << describe(img.pixel(circleCentre(s.shape1(kThreeEach.dishes.last))));
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape2(kThreeEach.leftoverMarkers.last))), 255, 0, 0, 0));
    EXPECT_TRUE(isColor(img.pixel(18 + 808 + 37, 58 + 216 + 25), 255, 255, 255, 0));
    // Five-each dishes untouched.
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(39))), 255, 255, 255, 0));

    click(s.command1);  // Re-deal, both boxes unticked: the result is cleared
    expectButtons(true, true, false);
    img = shot();
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(kThreeEach.dishes.last))), 255, 255, 255, 0));
    EXPECT_TRUE(
        isColor(img.pixel(circleCentre(s.shape2(kThreeEach.leftoverMarkers.last))), 255, 255, 255, 0));

    click(s.command4);
    EXPECT_EQ(nextClicks, 1) << "the five-each deal does not stop for Next";
    expectButtons(true, false, true);
    img = shot();
    for (const scene::Object* d : s.shape1.elements()) {
        if (kThreeEach.dishes.contains(d->index())) continue;
        EXPECT_EQ(d->fillColor(), kFiveEach.dishes.contains(d->index()) ? 0x000000FFu : 0x00FFFFFFu)
            << d->label();
    }
    for (const scene::Object* sweet : s.image3.elements()) EXPECT_FALSE(sweet->visible()) << sweet->label();
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(kFiveEach.dishes.first))), 255, 0, 0, 0));
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(kFiveEach.dishes.last))), 255, 0, 0, 0));
    // The shortfall: the dishes after the last one dealt stay white.
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(kFiveEach.dishes.last + 1))), 255, 255, 255, 0));
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(39))), 255, 255, 255, 0));
    EXPECT_TRUE(isColor(img.pixel(circleCentre(s.shape1(kThreeEach.dishes.last))), 255, 255, 255, 0))
        << "the three-each result stays cleared";

    click(s.command7);  // the arrows
    EXPECT_TRUE(s.line3(0).visible());
    EXPECT_TRUE(isColor(shot().pixel(18 + 78, 58 + 400), 0, 0, 0, 60))
        << "arrow 0's shaft from (1080, 5400) to (1320, 6960)";
}

}  // namespace

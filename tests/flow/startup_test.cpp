// SPDX-License-Identifier: MIT
// Start-up: the title screen, the pile of 63 sweets and the order of steps.
#include <cmath>
#include <set>

#include "change_log.h"

namespace flowtest {
namespace {

const float kLargestBelowOne = std::nextafter(1.0f, 0.0f);

// --- pile places from one random draw ---

struct PileCase {
    float r;
    scene::Twips top;
    scene::Twips left;
};

// 0.7f and the largest float below 1 land on a whole number if the product
// is rounded to single precision: they show the arithmetic is double.
const PileCase kPileCases[] = {
    {0.0f, 2500, 11520}, {0.1f, 2800, 11720}, {0.25f, 3250, 12020},  {1.0f / 3.0f, 3500, 12186},
    {0.5f, 4000, 12520}, {0.7f, 4599, 12919}, {0.999f, 5497, 13518}, {kLargestBelowOne, 5499, 13519},
};

TEST(PilePlace, FloorsTheScaledDrawInDoublePrecision)
{
    for (const PileCase& c : kPileCases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        EXPECT_EQ(flow::pileTop(c.r), c.top);
        EXPECT_EQ(flow::pileLeft(c.r), c.left);
    }
}

// --- start-up on a scripted sequence ---

using StartupTest = FlowFixture;

TEST_F(StartupTest, PlacesEachCreatedSweetFromItsOwnPairOfDraws)
{
    // A distinct number for every draw, so a swapped or shifted draw shows.
    std::vector<float> draws;
    draws.reserve(114);
    for (int k = 0; k < 114; ++k) draws.push_back(static_cast<float>((k * 53 % 114 + 0.5) / 114.0));
    platform.randoms.assign(draws.begin(), draws.end());

    flow::formLoad(s, vars, platform);

    EXPECT_TRUE(platform.randoms.empty()) << "start-up draws exactly 114 numbers";
    EXPECT_EQ(platform.randomizeCalls, 1);
    EXPECT_EQ(s.image3.size(), 63u);
    for (int i = scene::kDesignedSweets; i < scene::kSweets; ++i) {
        SCOPED_TRACE(testing::Message() << "Image3(" << i << ")");
        const scene::Object& sweet = s.image3(i);
        const std::size_t k = 2 * static_cast<std::size_t>(i - 6);
        EXPECT_EQ(sweet.top(), std::floor(static_cast<double>(draws[k]) * 3000 + 2500));
        EXPECT_EQ(sweet.left(), std::floor(static_cast<double>(draws[k + 1]) * 2000 + 11520));
        EXPECT_GE(sweet.top(), 2500);
        EXPECT_LE(sweet.top(), 5499);
        EXPECT_GE(sweet.left(), 11520);
        EXPECT_LE(sweet.left(), 13519);
        EXPECT_EQ(sweet.picture(), s.image3(i % 6).picture());
        EXPECT_EQ(sweet.width(), 1125);
        EXPECT_EQ(sweet.height(), 750);
        EXPECT_EQ(sweet.container(), scene::Container::Gamen);
        EXPECT_FALSE(sweet.visible());
    }
}

TEST_F(StartupTest, GivesTheFirstPairToSweetSixTopThenLeftAndTheLastToSweetSixtyTwo)
{
    platform.randoms.assign(114, 0.5f);
    platform.randoms[0] = 0.0f;                // sweet 6, top
    platform.randoms[1] = kLargestBelowOne;    // sweet 6, left
    platform.randoms[112] = kLargestBelowOne;  // sweet 62, top
    platform.randoms[113] = 0.0f;              // sweet 62, left

    flow::formLoad(s, vars, platform);

    EXPECT_EQ(s.image3(6).top(), 2500);
    EXPECT_EQ(s.image3(6).left(), 13519);
    EXPECT_EQ(s.image3(62).top(), 5499);
    EXPECT_EQ(s.image3(62).left(), 11520);
    EXPECT_EQ(s.image3(7).top(), 4000);
    EXPECT_EQ(s.image3(61).left(), 12520);
}

TEST_F(StartupTest, RepeatsTheSixDesignedPicturesInIndexOrder)
{
    load();
    const struct {
        int sweet;
        scene::Picture picture;
    } cases[] = {
        {6, scene::Picture::Sweet0},  {12, scene::Picture::Sweet0}, {60, scene::Picture::Sweet0},
        {7, scene::Picture::Sweet1},  {11, scene::Picture::Sweet5}, {59, scene::Picture::Sweet5},
        {62, scene::Picture::Sweet2}, {33, scene::Picture::Sweet3}, {40, scene::Picture::Sweet4},
    };
    for (const auto& c : cases) EXPECT_EQ(s.image3(c.sweet).picture(), c.picture) << c.sweet;
}

TEST_F(StartupTest, LeavesTheDesignedSweetsWhereTheyWere)
{
    std::vector<scene::Rect> before;
    before.reserve(6);
    for (int i = 0; i < 6; ++i) before.push_back(s.image3(i).box());
    load();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.image3(i).box(), before[static_cast<std::size_t>(i)]) << i;
        EXPECT_TRUE(s.image3(i).visible()) << i;
    }
}

TEST_F(StartupTest, ShowsOnlyTheTitleScreen)
{
    load();

    EXPECT_EQ(s.form1.caption(), "１次方程式の利用   by Quillbrook");
    std::set<std::string> shown;
    for (const scene::Object* o : s.allObjects()) {
        if (o->kind() != scene::Kind::Window && s.isShown(*o)) shown.insert(o->label());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Label1", "Image1", "Command1", "Command2", "Label3", "Combo1"}));
    EXPECT_EQ(s.command1.caption(), "スタート");
    EXPECT_EQ(s.command2.caption(), "終了");
    EXPECT_EQ(s.label3.caption(), "速度");
    EXPECT_EQ(s.combo1.text(), "10");
    EXPECT_FALSE(s.check1.ticked());
    EXPECT_FALSE(s.check2.ticked());

    // Behind the hidden picture area: arrows, cursor and new sweets hidden,
    // the rest as designed.
    ASSERT_EQ(s.line3.size(), static_cast<std::size_t>(scene::kArrowLines));
    for (const scene::Object* o : s.line3.elements()) EXPECT_FALSE(o->visible()) << o->label();
    EXPECT_FALSE(s.shape3.visible());
    for (const scene::Object* o : s.line1.elements()) EXPECT_TRUE(o->visible()) << o->label();
    for (const scene::Object* o : s.line2.elements()) EXPECT_TRUE(o->visible()) << o->label();
    for (const scene::Object* o : s.shape2.elements()) EXPECT_TRUE(o->visible()) << o->label();
}

TEST_F(StartupTest, SetsTheFormVariablesAndLeavesThePenPoint)
{
    vars = {.penColor = 3, .penDown = 1, .nextPressed = -7, .lastX = 5, .lastY = 6};
    load();
    EXPECT_EQ(vars.penColor, 12);
    EXPECT_EQ(vars.penDown, 0);
    EXPECT_EQ(vars.nextPressed, 0);
    EXPECT_EQ(vars.lastX, 5);
    EXPECT_EQ(vars.lastY, 6);
}

// Records the form variables as they stood when the eraser cursor hid.
class CursorWatch : public scene::SceneObserver {
public:
    CursorWatch(const scene::Scene& s, const scene::FormVariables& v, ChangeLog& log)
        : scene_(s), vars_(v), log_(log)
    {
    }
    void objectChanged(const scene::Object& o, scene::Property what, const scene::Rect& before) override
    {
        if (&o == &scene_.shape3) atCursor = vars_;
        log_.objectChanged(o, what, before);
    }
    scene::FormVariables atCursor;

private:
    const scene::Scene& scene_;
    const scene::FormVariables& vars_;
    ChangeLog& log_;
};

TEST_F(StartupTest, MakesEachChangeOnceAndDrawsInOrder)
{
    for (int k = 0; k < 114; ++k) platform.randoms.push_back(static_cast<float>((k * 37 % 114) / 114.0));
    vars = {.penColor = 3, .penDown = 1, .nextPressed = -7};
    CursorWatch watch(s, vars, log);
    s.setObserver(&watch);

    flow::formLoad(s, vars, platform);

    std::vector<std::string> want = {"Form1 Caption",    "randomize",        "gamen Visible",
                                     "Command3 Visible", "Command4 Visible", "Command5 Visible",
                                     "Command6 Visible", "Command7 Visible", "Check1 Visible",
                                     "Check2 Visible",   "Shape3 Visible"};
    for (int i = scene::kDesignedSweets; i < scene::kSweets; ++i) {
        const std::string sweet = "Image3(" + std::to_string(i) + ")";
        // A copy of sweet 0 already shows sweet 0's picture.
        if (i % 6 != 0) want.push_back(sweet + " Picture");
        for (int j = 0; j < 2; ++j) {
            want.push_back("random");
            want.push_back(sweet + " Geometry");
        }
    }
    addRun(want, "Line3", 0, scene::kArrowLines - 1, "Visible");
    expectSameChanges(log.entries, want);
    // The order of the draws shows in the pile: the generator is seeded first,
    // then each created sweet takes its top from one draw and its left from the next.
    const auto drawsAndPlaces = [](const std::vector<std::string>& entries) {
        std::vector<std::string> out;
        for (const std::string& e : entries) {
            if (e == "randomize" || e == "random" || e.ends_with(" Geometry")) out.push_back(e);
        }
        return out;
    };
    EXPECT_EQ(drawsAndPlaces(log.entries), drawsAndPlaces(want));

    // penColor is set before the cursor hides, penDown and nextPressed after.
    EXPECT_EQ(watch.atCursor.penColor, 12);
    EXPECT_EQ(watch.atCursor.penDown, 1);
    EXPECT_EQ(watch.atCursor.nextPressed, -7);
}

}  // namespace
}  // namespace flowtest

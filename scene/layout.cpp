// SPDX-License-Identifier: MIT
#include "scene/layout.h"

#include <array>

#include "scene/lesson_parts.h"
#include "scene/problem_layout.h"

namespace scene {

namespace {

// Holds the window's design as constant tables and turns them into one list of LayoutEntry
// records. The add functions append to the same vector, and buildCatalogue calls them in a fixed
// order, so the window and the picture area come before the objects that lie inside them. The
// finished list is shared by reference. Two more tables give the stacking and tab order and refer
// to catalogue objects by name and index, so a changed index or array size must be carried over to
// them. Line indices, dish rows and marker numbers come from partsOf, which ties them to a deal.
constexpr Color kDarkGreen = kWindowGreen;
constexpr Color kWhite = kPictureWhite;
// Colours are written 0x00BBGGRR with red in the lowest byte, so 0x00FF0000 is blue and 0x000000FF
// is red. Reading them as RGB would swap the two.
constexpr Color kBlue = 0x00FF0000;
constexpr Color kRed = 0x000000FF;
constexpr Color kCyan = 0x00FFFF00;

constexpr Font pt(float points, bool bold = false)
{
    return Font{points, bold};
}

// The pen palette: caption, left, top, width; element index = row position.
struct PaletteRow {
    std::string_view caption;
    Twips left, top, width;
};
// The position here becomes the Option1 index and does not follow the screen from left to right.
// Rows 0 to 3 and 8 to 9 stand at top 360, beside the thin label; rows 4 to 7 and 10 to 11 stand
// at top 120, beside the thick one. Green at index 8 has left 12480, between blue at 11880 and the
// eraser at 13680. A row inserted in the middle would renumber the buttons after it.
constexpr std::array<PaletteRow, 12> kPalette = {{
    {"赤", 10680, 360, 615},
    {"黄", 11280, 360, 615},
    {"青", 11880, 360, 615},
    {"消しゴム", 13680, 360, 975},
    {"赤", 10680, 120, 615},
    {"黄", 11280, 120, 615},
    {"青", 11880, 120, 615},
    {"消しゴム", 13680, 120, 975},
    {"緑", 12480, 360, 615},
    {"紫", 13080, 360, 615},
    {"緑", 12480, 120, 615},
    {"紫", 13080, 120, 615},
}};

// Left edges of Image2(0) to Image2(4). The wide gap after the second child, from 1800 + 750 =
// 2550 to 4560, holds the ellipsis Label2(2), which starts at 3000.
constexpr std::array<Twips, 5> kChildLefts = {720, 1800, 4560, 5520, 6600};
// Arrow k starts under child k, so a child added without its arrow stops the build here.
static_assert(kChildLefts.size() == kArrows, "one arrow per drawn child");

struct SweetPlace {
    Twips left, top;
    Picture picture;
};
// The position is the Image3 index. A surplus row fails to compile, but a missing one would be
// accepted and filled with zeroes, so keep the rows equal to kDesignedSweets.
constexpr std::array<SweetPlace, kDesignedSweets> kSweetPlaces = {{
    {12120, 3240, Picture::Sweet0},
    {11640, 4320, Picture::Sweet1},
    {12120, 5400, Picture::Sweet2},
    {13680, 3240, Picture::Sweet3},
    {13200, 4440, Picture::Sweet4},
    {13560, 5640, Picture::Sweet5},
}};

// Dish lefts in index order; the first row at kTopRowTop, the second at kBottomRowTop.
constexpr std::array<Twips, 40> kDishLefts = {
    600,   840,   1080,  1560,  1800,  2040,  4560,  4800,  5040,  5520,  5760,  6000,  6480,  6720,
    6960,  600,   840,   1080,  1320,  1560,  2100,  2340,  2580,  2820,  3060,  10320, 10560, 10800,
    11040, 11280, 11760, 12000, 12360, 12600, 12840, 13320, 13560, 13800, 14040, 14280,
};

struct Ellipsis {
    Twips left, top, width, height;
    float points;
};
// The position is the Label2 index. Each ellipsis fills a horizontal gap: 0 between dishes 5 and 6
// of the first row, 1 between the dishes at 3060 and 10320 in the second, 2 between the second and
// third child.
constexpr std::array<Ellipsis, 3> kEllipses = {{
    {3120, 2160, 855, 555, 27.75f},
    {6240, 6960, 1080, 720, 36.0f},
    {3000, 3840, 1080, 720, 36.0f},
}};

// Where each deal's number line lies: from kNumberLineLeft to `right`, its
// ticks from tickTop to tickBottom, its base line at baseY and its bar at barY.
struct NumberLinePlace {
    Deal deal;
    Twips right, tickTop, tickBottom, baseY, barY;
};
constexpr Twips kNumberLineLeft = kNumberLineStart;
// The base line lies midway between the tick ends, as 1560 does between 1320 and 1800, and the bar
// lies 30 twips above it. Keep these offsets when moving a line.
constexpr std::array<NumberLinePlace, 2> kNumberLinePlaces = {{
    {Deal::ThreeEach, 7440, 1320, 1800, 1560, 1530},
    {Deal::FiveEach, kFiveEachEndTick, 8040, 8520, 8280, 8250},
}};

// The first row of dishes is the three-each deal's; the second row holds the
// five-each dishes and those the pile never reaches.
constexpr bool firstDishRow(int dish)
{
    // The range includes both ends, so dish 14 is the last in the first row and dish 15 opens the
    // second.
    return partsOf(Deal::ThreeEach).dishes.contains(dish);
}

// Correspondence arrows: shaft start, tip, the two head-line starts.
struct Arrow {
    Twips shaftX, shaftY, tipX, tipY, head1X, head1Y, head2X, head2Y;
};
// Row k belongs to child k. Child 0 spans 720 to 1470 and its shaft starts at x = 1080; y = 5400
// is just below the pictures, which end at 3360 + 1800 = 5160.
constexpr std::array<Arrow, scene::kArrows> kArrowPlaces = {{
    {1080, 5400, 1320, 6960, 1440, 6480, 1080, 6480},
    {2280, 5400, 2760, 6960, 2760, 6360, 2400, 6480},
    {5040, 5520, 10320, 7080, 9840, 6720, 9720, 7080},
    {6120, 5520, 11880, 6960, 11400, 6600, 11280, 6960},
    {7200, 5400, 13800, 6960, 13320, 6600, 13200, 6960},
}};

// A deal's number line, in catalogue order: the end ticks and the base line
// in blue, then the marker tick and the bar in red, both at the left end.
void addNumberLine(std::vector<LayoutEntry>& c, const NumberLinePlace& place)
{
    // The two deals share the Line1 and Line2 arrays, so the indices must come from here: three
    // each uses Line1(0), (1), (2) and Line2(0), (2), five each uses Line1(3), (4), (5) and
    // Line2(1), (3).
    const NumberLineParts& parts = partsOf(place.deal).numberLine;
    const auto line = [&](std::string_view name, std::int16_t index, Color color, Twips x1, Twips y1,
                          Twips x2, Twips y2) {
        c.push_back(
            {.name = name,
             .index = index,
             .kind = Kind::Line,
             .container = Container::Gamen,
             .props = {.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .borderColor = color, .borderWidth = 3}});
    };
    const Twips left = kNumberLineLeft;
    line("Line1", parts.startTick, kBlue, left, place.tickTop, left, place.tickBottom);
    line("Line1", parts.endTick, kBlue, place.right, place.tickTop, place.right, place.tickBottom);
    line("Line2", parts.baseLine, kBlue, left, place.baseY, place.right, place.baseY);
    // The marker has the same coordinates as the start tick. It shows red because kStacking places
    // Line1(2) above Line1(0) and Line1(5) above Line1(3).
    line("Line1", parts.markerTick, kRed, left, place.tickTop, left, place.tickBottom);
    // The bar starts one pixel long rather than with zero length, and both its ends share barY.
    line("Line2", parts.bar, kRed, left, place.barY, left + kTwipsPerPixel, place.barY);
}

// The name is kept as a view, so it must outlive the catalogue, as a string literal does; the
// caption is copied into the entry. Index and container keep their defaults, which makes the
// button a single object on the form.
void addButton(std::vector<LayoutEntry>& c, std::string_view name, Twips l, Twips t, Twips w, Twips h,
               std::string_view caption, Font font)
{
    c.push_back(
        {.name = name,
         .kind = Kind::CommandButton,
         .props = {
             .left = l, .top = t, .width = w, .height = h, .caption = std::string(caption), .font = font}});
}

// A deal's number-line box: white on the window's green, in the row of buttons.
void addNumberLineBox(std::vector<LayoutEntry>& c, std::string_view name, Twips left)
{
    c.push_back({.name = name,
                 .kind = Kind::CheckBox,
                 .props = {.left = left,
                           .top = 360,
                           .width = 855,
                           .height = 255,
                           .caption = "数直線",
                           .foreColor = kWhite,
                           .backColor = kDarkGreen}});
}

// The window, its title and the lesson buttons and boxes.
void addTitleAndLessonControls(std::vector<LayoutEntry>& c)
{
    c.push_back(
        {.name = "Form1",
         .kind = Kind::Window,
         .props = {
             .width = kClientWidth, .height = kClientHeight, .caption = "Form1", .backColor = kDarkGreen}});
    // The width and height are design values. Because autoSize is set, fitCaption can replace them
    // with the measured size of the caption.
    c.push_back({.name = "Label1",
                 .kind = Kind::Label,
                 .props = {.left = 240,
                           .top = 120,
                           .width = 3810,
                           .height = 495,
                           .caption = "１次方程式の利用",
                           .font = pt(24, true),
                           .foreColor = kBlue,
                           .backColor = kCyan,
                           .autoSize = true}});
    // These controls are added from left to right, not by number. The captions mean opening
    // screen, start, three each, next, five each and correspondence; the two check boxes read
    // number line.
    addButton(c, "Command5", 4200, 120, 1215, 495, "初期画面", pt(12));
    addButton(c, "Command1", 5520, 120, 1335, 495, "スタート", pt(14.25f));
    addButton(c, "Command3", 7320, 120, 1215, 495, "３個ずつ", pt(12));
    addNumberLineBox(c, "Check1", 8640);
    addButton(c, "Command6", 9480, 200, 495, 420, "次", pt(12));
    addButton(c, "Command4", 10320, 120, 1215, 495, "５個ずつ", pt(12));
    addNumberLineBox(c, "Check2", 11640);
    addButton(c, "Command7", 12480, 200, 735, 420, "対応", pt(12));
}

// The speed box, Quit, the title picture and the picture area.
void addSpeedQuitAndPictureAreas(std::vector<LayoutEntry>& c)
{
    c.push_back({.name = "Label3",
                 .kind = Kind::Label,
                 .props = {.left = 13560,
                           .top = 120,
                           .width = 360,
                           .height = 180,
                           .caption = "速度",
                           .foreColor = kWhite,
                           .backColor = kDarkGreen,
                           .autoSize = true}});
    // The one-digit entries carry a leading blank to match the width of the others.
    // readLeadingNumber drops blanks, so " 5" reads as 5. The starting text equals the third
    // entry.
    c.push_back({.name = "Combo1",
                 .kind = Kind::ComboBox,
                 .props = {.left = 13440,
                           .top = 320,
                           .width = 615,
                           .height = 300,
                           .text = "10",
                           .entries = {" 1", " 5", "10", "20", "50"}}});
    addButton(c, "Command2", 14280, 120, 855, 495, "終了", Font{});
    // The title picture and the picture area overlap: gamen spans 240 to 15135 across, inside the
    // picture's 120 to 15210. Both are designed visible, so which one is seen depends on
    // visibility or stacking set elsewhere.
    c.push_back(
        {.name = "Image1",
         .kind = Kind::Image,
         .props = {.left = 120, .top = 720, .width = 15090, .height = 9465, .picture = Picture::Title}});
    c.push_back({.name = "gamen",
                 .kind = Kind::PictureArea,
                 .props = {.left = 240, .top = 840, .width = 14895, .height = 9255, .backColor = kWhite}});
}

// Inside the picture area: the pen palette, its row labels and the eraser ring.
void addPenPalette(std::vector<LayoutEntry>& c)
{
    // The loop position serves as the control-array index. Exactly one button, the thin red pen at
    // index 0, starts selected, as a radio group requires.
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        const PaletteRow& r = kPalette[i];
        c.push_back({.name = "Option1",
                     .index = static_cast<std::int16_t>(i),
                     .kind = Kind::RadioButton,
                     .container = Container::Gamen,
                     .props = {.left = r.left,
                               .top = r.top,
                               .width = r.width,
                               .height = 255,
                               .caption = std::string(r.caption),
                               .backColor = kWhite,
                               .selected = i == 0}});
    }
    // Label4 starts at index 1; the catalogue has no Label4(0), and kStacking names 1 and 2 to
    // match. Each label's top is 30 twips below its row of buttons: 390 for 360, 150 for 120.
    c.push_back({.name = "Label4",
                 .index = 1,
                 .kind = Kind::Label,
                 .container = Container::Gamen,
                 .props = {.left = 10200,
                           .top = 390,
                           .width = 360,
                           .height = 180,
                           .caption = "細字",
                           .backColor = kWhite,
                           .autoSize = true}});
    c.push_back({.name = "Label4",
                 .index = 2,
                 .kind = Kind::Label,
                 .container = Container::Gamen,
                 .props = {.left = 10200,
                           .top = 150,
                           .width = 390,
                           .height = 180,
                           .caption = "太字",
                           .font = pt(9, true),
                           .backColor = kWhite,
                           .autoSize = true}});
    c.push_back({.name = "Shape3",
                 .kind = Kind::Circle,
                 .container = Container::Gamen,
                 .props = {.left = 14280, .top = 600, .width = 495, .height = 375, .borderWidth = 1}});
}

// The drawn children and the designed sweets.
void addChildrenAndSweets(std::vector<LayoutEntry>& c)
{
    for (std::size_t i = 0; i < kChildLefts.size(); ++i) {
        // The picture is found by counting on from Child0, so the five child pictures must stay
        // consecutive and in order in the Picture enumeration; i = 3 gives the value Child0 + 3.
        c.push_back({.name = "Image2",
                     .index = static_cast<std::int16_t>(i),
                     .kind = Kind::Image,
                     .container = Container::Gamen,
                     .props = {.left = kChildLefts[i],
                               .top = 3360,
                               .width = 750,
                               .height = 1800,
                               .picture = static_cast<Picture>(static_cast<int>(Picture::Child0) +
                                                               static_cast<int>(i))}});
    }
    for (std::size_t i = 0; i < kSweetPlaces.size(); ++i) {
        c.push_back({.name = "Image3",
                     .index = static_cast<std::int16_t>(i),
                     .kind = Kind::Image,
                     .container = Container::Gamen,
                     .props = {.left = kSweetPlaces[i].left,
                               .top = kSweetPlaces[i].top,
                               .width = 1125,
                               .height = 750,
                               .picture = kSweetPlaces[i].picture}});
    }
}

// The dishes and the leftover markers.
void addDishesAndMarkers(std::vector<LayoutEntry>& c)
{
    // Dishes 0 to 14 take the upper row and 15 to 39 the lower. Five each fills 15 to 31, so 32 to
    // 39 belong to neither deal's range but are still laid out.
    for (std::size_t i = 0; i < kDishLefts.size(); ++i) {
        c.push_back({.name = "Shape1",
                     .index = static_cast<std::int16_t>(i),
                     .kind = Kind::Circle,
                     .container = Container::Gamen,
                     .props = {.left = kDishLefts[i],
                               .top = firstDishRow(static_cast<int>(i)) ? kTopRowTop : kBottomRowTop,
                               .width = 375,
                               .height = 375,
                               .borderColor = kBlue,
                               .borderWidth = 3,
                               .fillSolid = true,
                               .fillColor = kWhite}});
    }
    // Three each alone has leftover markers; the range of five each is empty. The bounds are
    // inclusive, hence <= in the loop.
    const IndexRange markers = partsOf(Deal::ThreeEach).leftoverMarkers;
    for (int k = markers.first; k <= markers.last; ++k) {
        // Markers stand 240 twips apart, from 7440 for k = 0 to 7440 + 240 * 19 = 12000. They are
        // 375 wide and so overlap; kStacking puts the higher index on top.
        c.push_back({.name = "Shape2",
                     .index = static_cast<std::int16_t>(k),
                     .kind = Kind::Circle,
                     .container = Container::Gamen,
                     .props = {.left = static_cast<Twips>(7440 + 240 * k),
                               .top = 2280,
                               .width = 375,
                               .height = 375,
                               .borderColor = kWhite,
                               .borderWidth = 1,
                               .fillSolid = true,
                               .fillColor = kRed}});
    }
}

// The ellipses, the number lines and the arrows.
void addEllipsesLinesAndArrows(std::vector<LayoutEntry>& c)
{
    for (std::size_t i = 0; i < kEllipses.size(); ++i) {
        const Ellipsis& e = kEllipses[i];
        c.push_back({.name = "Label2",
                     .index = static_cast<std::int16_t>(i),
                     .kind = Kind::Label,
                     .container = Container::Gamen,
                     .props = {.left = e.left,
                               .top = e.top,
                               .width = e.width,
                               .height = e.height,
                               .caption = "・・・",
                               .font = pt(e.points),
                               .backColor = kWhite,
                               .autoSize = true}});
    }
    for (const NumberLinePlace& place : kNumberLinePlaces) addNumberLine(c, place);
    for (std::size_t k = 0; k < kArrowPlaces.size(); ++k) {
        const Arrow& a = kArrowPlaces[k];
        // The shaft comes first and then the two head lines. All three end at the tip, so moving
        // an arrow's point means changing one pair of numbers.
        const std::array<std::pair<Twips, Twips>, kLinesPerArrow> starts = {
            {{a.shaftX, a.shaftY}, {a.head1X, a.head1Y}, {a.head2X, a.head2Y}}};
        for (std::size_t j = 0; j < starts.size(); ++j) {
            c.push_back({.name = "Line3",
                         .index = static_cast<std::int16_t>(kLinesPerArrow * k + j),
                         .kind = Kind::Line,
                         .container = Container::Gamen,
                         .props = {.x1 = starts[j].first,
                                   .y1 = starts[j].second,
                                   .x2 = a.tipX,
                                   .y2 = a.tipY,
                                   .borderWidth = 3}});
        }
    }
}

// The steps add 10, 5, 15, 11, 60 and 28 entries, 129 in all. Later steps do not read earlier
// entries, so the order matters only to those who walk the list.
std::vector<LayoutEntry> buildCatalogue()
{
    std::vector<LayoutEntry> c;
    addTitleAndLessonControls(c);
    addSpeedQuitAndPictureAreas(c);
    addPenPalette(c);
    addChildrenAndSweets(c);
    addDishesAndMarkers(c);
    addEllipsesLinesAndArrows(c);
    return c;
}

// Covers the picture area's objects except the Option1 buttons. A run is read from first to last,
// so {"Shape1", 39, 24} puts dish 39 on top, while {"Image3", 0, 5} puts sweet 0 on top. Arrays
// are split where another object lies between their elements, as Label2(2) does between Shape2(6)
// and Shape2(5). Keep the array size equal to the number of rows: unused places would become runs
// with an empty name.
constexpr std::array<ObjectRun, 20> kStacking = {{
    {"Line3", 14, 0},  {"Label4", 1, 1}, {"Label4", 2, 2}, {"Shape3"},        {"Shape1", 39, 24},
    {"Shape2", 19, 6}, {"Image3", 0, 5}, {"Label2", 2, 2}, {"Shape2", 5, 0},  {"Line2", 3, 3},
    {"Line2", 2, 2},   {"Line1", 5, 5},  {"Label2", 1, 0}, {"Line1", 4, 4},   {"Line2", 1, 1},
    {"Line1", 3, 1},   {"Line2", 0, 0},  {"Line1", 0, 0},  {"Shape1", 23, 0}, {"Image2", 4, 0},
}};

// The runs stand for 23 controls, since Option1 alone gives twelve. This order differs from the
// catalogue's: Command1 comes first here but fourth there.
constexpr std::array<ObjectRun, 12> kTabOrder = {{
    {"Command1"},
    {"Command2"},
    {"gamen"},
    {"Command3"},
    {"Check1"},
    {"Command4"},
    {"Check2"},
    {"Combo1"},
    {"Option1", 0, 11},
    {"Command5"},
    {"Command6"},
    {"Command7"},
}};

}  // namespace

const std::vector<LayoutEntry>& layoutCatalogue()
{
    // Built on the first call; C++ makes this initialisation happen once even with several
    // threads. Later calls return the same vector, so references to its entries stay valid until
    // the program ends.
    static const std::vector<LayoutEntry> catalogue = buildCatalogue();
    return catalogue;
}

// The span views a constant with static storage, so callers may keep it.
std::span<const ObjectRun> stackingTopToBottom()
{
    return kStacking;
}

std::span<const ObjectRun> layoutTabOrder()
{
    return kTabOrder;
}

}  // namespace scene

// SPDX-License-Identifier: MIT
// Writes the layout catalogue for the tests that drive the program from
// outside, so that no shell or browser test copies a position: a shell file
// to source (boxes and line ends in twips, the parts of each deal, the
// highest index of each control array, the picture area's border in pixels
// at the design size) and the same as JSON, with every object listed and
// the look's colours that the page's markup must show before its script runs,
// and where the problem form's opener lies.
// Usage: layout_table <layout.sh> <layout.json>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "lesson/problem_form.h"
#include "scene/layout.h"
#include "scene/lesson_parts.h"
#include "view/look.h"
#include "view/paint_geometry.h"

namespace {

// Formats every catalogue entry twice, once as shell variable assignments and once as JSON. main
// checks the arguments and passes both paths to write, which opens the streams, runs writeShell
// and writeJson one after the other, and looks at the stream state only once both are closed. The
// two writers share number, numbers and range, which take the separator as an argument, so a
// position reads the same in both outputs. No state is kept between the writers; each walks the
// catalogue afresh.
std::string_view kindName(scene::Kind k)
{
    switch (k) {
        case scene::Kind::Window:
            return "window";
        case scene::Kind::CommandButton:
            return "button";
        case scene::Kind::CheckBox:
            return "checkBox";
        case scene::Kind::ComboBox:
            return "comboBox";
        case scene::Kind::RadioButton:
            return "radio";
        case scene::Kind::PictureArea:
            return "pictureArea";
        case scene::Kind::Image:
            return "image";
        case scene::Kind::Circle:
            return "circle";
        case scene::Kind::Line:
            return "line";
        case scene::Kind::Label:
            return "label";
    }
    // Reached only by a value without a case above, so a kind added to the enum needs its case
    // here or the JSON calls it "unknown".
    return "unknown";
}

// A twips value as the shell's integer arithmetic reads it.
std::string number(scene::Twips t)
{
    std::ostringstream out;
    // A whole value goes out as an integer because a stream prints a floating value with six
    // significant digits: 1234567 would become 1.23457e+06, which shell arithmetic cannot read. A
    // value such as 7.5 keeps its fraction.
    if (t == std::floor(t)) {
        out << static_cast<long>(t);
    } else {
        out << t;
    }
    return out.str();
}

std::string numbers(std::initializer_list<scene::Twips> values, std::string_view separator)
{
    std::string out;
    for (const scene::Twips v : values) {
        // The separator goes before every value but the first; number() never returns an empty
        // text, so an empty `out` means that nothing was written yet.
        if (!out.empty()) out += separator;
        out += number(v);
    }
    return out;
}

// The catalogue's own names: "Command1", "Shape1_3" for Shape1(3).
std::string shellName(const scene::LayoutEntry& e)
{
    std::string out(e.name);
    // Index 0 is a real element and gets its suffix too; only kNoIndex leaves the bare name. The
    // underscore keeps the result valid as part of a shell variable name.
    if (e.index != scene::kNoIndex) out += "_" + std::to_string(e.index);
    return out;
}

// The readable form for the JSON, "Shape1(3)"; with its parentheses it could not name a shell
// variable.
std::string label(const scene::LayoutEntry& e)
{
    std::string out(e.name);
    if (e.index != scene::kNoIndex) out += "(" + std::to_string(e.index) + ")";
    return out;
}

// Escapes the quote and the backslash and passes other bytes through unchanged, so the text must
// hold no control characters such as line breaks, which JSON forbids inside a string.
std::string jsonString(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A colour as CSS writes it: "#rrggbb".
std::string cssHex(scene::Color c)
{
    // Room for "#", six digits and the terminating null. Each channel is padded to two digits, so
    // 5 becomes "05".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", scene::redOf(c), scene::greenOf(c), scene::blueOf(c));
    return text;
}

// Both ends are inclusive. A space as separator makes the body of a shell array, a comma the body
// of a JSON one.
std::string range(const scene::IndexRange& r, std::string_view separator)
{
    return std::to_string(r.first) + std::string(separator) + std::to_string(r.last);
}

void writeShell(std::ostream& out)
{
    out << "# Generated from the layout catalogue by layout_table; twips unless named pixels.\n";
    out << "client_twips=(" << number(scene::kClientWidth) << " " << number(scene::kClientHeight) << ")\n";
    out << "twips_per_pixel=" << number(scene::kTwipsPerPixel) << "\n";
    out << "gamen_border_px=" << view::pictureBorderPixels(1.0) << "\n";
    for (const scene::Deal d : scene::kDeals) {
        const std::string deal = d == scene::Deal::ThreeEach ? "three_each" : "five_each";
        const scene::DealParts& parts = scene::partsOf(d);
        out << deal << "_dishes=(" << range(parts.dishes, " ") << ")\n";
        out << deal << "_leftovers=(" << range(parts.leftoverMarkers, " ") << ")\n";
    }
    std::map<std::string_view, int> lastIndex;
    for (const scene::LayoutEntry& e : scene::layoutCatalogue()) {
        const scene::Properties& p = e.props;
        if (e.index != scene::kNoIndex) lastIndex[e.name] = std::max<int>(lastIndex[e.name], e.index);
        out << "box_" << shellName(e) << "=(" << numbers({p.left, p.top, p.width, p.height}, " ") << ")\n";
        if (e.kind == scene::Kind::Line)
            out << "line_" << shellName(e) << "=(" << numbers({p.x1, p.y1, p.x2, p.y2}, " ") << ")\n";
    }
    // The highest index of each control array as designed.
    for (const auto& [name, last] : lastIndex) out << "last_" << name << "=" << last << "\n";
    const scene::Rect opener = lesson::formItems().front().box;
    out << "box_problem_opener=(" << numbers({opener.left, opener.top, opener.width, opener.height}, " ")
        << ")\n";
}

void writeJson(std::ostream& out)
{
    // The button that opens the title screen's problem form.
    const scene::Rect opener = lesson::formItems().front().box;
    out << "{\n  \"clientTwips\": [" << number(scene::kClientWidth) << ", " << number(scene::kClientHeight)
        << "],\n  \"twipsPerPixel\": " << number(scene::kTwipsPerPixel)
        << ",\n  \"gamenBorderPixels\": " << view::pictureBorderPixels(1.0)
        << ",\n  \"look\": {\"window\": " << jsonString(cssHex(view::kLook.window))
        << ", \"picture\": " << jsonString(cssHex(view::kLook.picture))
        << ", \"ink\": " << jsonString(cssHex(view::kLook.ink)) << "},\n  \"problemOpener\": ["
        << numbers({opener.left, opener.top, opener.width, opener.height}, ", ") << "],\n  \"deals\": {";
    for (const scene::Deal d : scene::kDeals) {
        const scene::DealParts& parts = scene::partsOf(d);
        out << (d == scene::kDeals.front() ? "\n" : ",\n") << "    "
            << jsonString(d == scene::Deal::ThreeEach ? "threeEach" : "fiveEach") << ": {\"dishes\": ["
            << range(parts.dishes, ", ") << "], \"leftoverMarkers\": [" << range(parts.leftoverMarkers, ", ")
            << "]}";
    }
    out << "\n  },\n  \"objects\": [";
    bool first = true;
    for (const scene::LayoutEntry& e : scene::layoutCatalogue()) {
        const scene::Properties& p = e.props;
        out << (first ? "\n" : ",\n") << "    {\"label\": " << jsonString(label(e))
            << ", \"name\": " << jsonString(e.name)
            << ", \"index\": " << (e.index == scene::kNoIndex ? std::string("null") : std::to_string(e.index))
            << ", \"kind\": " << jsonString(kindName(e.kind))
            << ", \"container\": " << jsonString(e.container == scene::Container::Gamen ? "gamen" : "form")
            << ", \"box\": [" << numbers({p.left, p.top, p.width, p.height}, ", ") << "]";
        if (e.kind == scene::Kind::Line)
            out << ", \"line\": [" << numbers({p.x1, p.y1, p.x2, p.y2}, ", ") << "]";
        out << ", \"caption\": " << jsonString(p.caption) << "}";
        first = false;
    }
    out << "\n  ]\n}\n";
}

int write(const char* shellPath, const char* jsonPath)
{
    std::ofstream shell(shellPath);
    std::ofstream json(jsonPath);
    writeShell(shell);
    writeJson(json);
    // Closing flushes what is still buffered, so a full disk may show only now. A failed open also
    // leaves its stream in the failed state, so the one check below covers opening, writing and
    // closing.
    shell.close();
    json.close();
    if (!shell || !json) {
        std::fprintf(stderr, "layout_table: cannot write %s and %s\n", shellPath, jsonPath);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit status 2 means wrong usage; 1 means that the files could not be produced.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <layout.sh> <layout.json>\n", argv[0]);
        return 2;
    }
    try {
        return write(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layout_table: %s\n", e.what());
        return 1;
    }
}

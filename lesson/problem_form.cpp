// SPDX-License-Identifier: MIT
#include "lesson/problem_form.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lesson {

namespace {

using scene::Font;
using scene::Rect;

// Colours hold red in the lowest byte and blue in the third, so 0x000000FF is red.
constexpr scene::Color kBlack = 0x00000000;
constexpr scene::Color kRed = 0x000000FF;

constexpr Font kProblemFont{20, false};
constexpr Font kButtonFont{14.25f, false};
constexpr Font kNoteFont{14.25f, true};

// The two rows of the problem, 720 twips (48 design pixels) high: the
// words, then a number between its steppers, twice.
constexpr scene::Twips kRowTops[2] = {1560, 2520};
constexpr scene::Twips kRowHeight = 720;
constexpr std::string_view kRowEnds[2] = {"個余り、", "個足りない"};

// Adds one sentence of the problem. Row 0 holds fields 0 and 1 (a and r), row 1 fields 2 and 3 (b
// and s), matching the order of fields_.
void addRow(std::vector<FormItem>& items, int row)
{
    const scene::Twips top = kRowTops[row];
    const auto box = [&](scene::Twips left, scene::Twips width) {
        return Rect{left, top, width, kRowHeight};
    };
    // A number takes 720 + 960 + 720 = 2400 twips. The first starts at 2280 and ends at 4680,
    // which leaves a gap of 120 before the words at 4800.
    const auto number = [&](int field, scene::Twips left) {
        items.push_back({FormPart::Minus, field, "－", box(left, 720), kProblemFont, kBlack});
        items.push_back({FormPart::Field, field, "", box(left + 720, 960), kProblemFont, kBlack});
        items.push_back({FormPart::Plus, field, "＋", box(left + 1680, 720), kProblemFont, kBlack});
    };
    items.push_back({FormPart::Text, -1, "１人", box(1440, 720), kProblemFont, kBlack});
    number(2 * row, 2280);
    items.push_back({FormPart::Text, -1, "個ずつ配ると", box(4800, 2520), kProblemFont, kBlack});
    number(2 * row + 1, 7440);
    items.push_back({FormPart::Text, -1, kRowEnds[row], box(9960, 2520), kProblemFont, kBlack});
}

// The order of the pushes is the order formItems() promises, so a new part must go in at its
// reading position. An empty caption marks a part with no fixed text; textOf() fills those that
// change with the state. The boxes keep 360 twips clear inside the panel: its right edge is 1080 +
// 13200 = 14280, and the close button ends at 13920.
std::vector<FormItem> buildItems()
{
    std::vector<FormItem> items;
    items.push_back({FormPart::Opener, -1, "問題を変える", {7320, 120, 1935, 495}, {12, false}, kBlack});
    items.push_back({FormPart::Panel, -1, "", {1080, 1200, 13200, 4680}, {}, kBlack});
    addRow(items, 0);
    addRow(items, 1);
    items.push_back({FormPart::Reason, -1, "", {1440, 3480, 12480, 480}, kNoteFont, kRed});
    items.push_back({FormPart::Answer, -1, "", {1440, 4080, 12480, 480}, kNoteFont, kBlack});
    items.push_back({FormPart::AnswerButton, -1, "", {1440, 4800, 2400, 720}, kButtonFont, kBlack});
    items.push_back(
        {FormPart::DesignedButton, -1, "元の問題にもどす", {4080, 4800, 3120, 720}, kButtonFont, kBlack});
    items.push_back({FormPart::CloseButton, -1, "閉じる", {12240, 4800, 1680, 720}, kButtonFont, kBlack});
    return items;
}

// The largest number a field holds.
constexpr int kFieldMax = 999;
// kFieldMax bounds numbers from an address and kFieldDigits bounds typed ones, so the two must
// change together.
static_assert(kFieldMax < 1000 && kFieldDigits == 3, "a field holds three digits");

constexpr std::string_view kPrefix = "problem=";
constexpr std::string_view kIncomplete = "数を四つとも入れてください。";
constexpr std::string_view kUnreadable = "アドレスの数が読めません。";

// The value of a field's digits (empty: none).
std::optional<int> valueOf(const std::string& digits)
{
    // Expects ASCII digits only, as numberText() and digitsOf() give them. Leading zeros do not
    // count: "075" is 75.
    if (digits.empty()) return std::nullopt;
    int v = 0;
    for (const char c : digits) v = v * 10 + (c - '0');
    return v;
}

std::string digitsOf(int v)
{
    return std::to_string(v);
}

}  // namespace

std::span<const FormItem> formItems()
{
    // Built on the first call and kept unchanged until the program ends, so the span and
    // references to its items stay valid.
    static const std::vector<FormItem> items = buildItems();
    return items;
}

int formBorderPixels(double scale)
{
    // 45 twips are 3 pixels at scale 1. Scale 1.5 gives 4.5, rounded to 5; a very small scale
    // rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(kFormBorderTwips / scene::kTwipsPerPixel * scale)));
}

std::string numberText(std::string_view typed)
{
    std::string out;
    // Stops as soon as three digits are found, so "12a345" becomes "123".
    for (std::size_t i = 0; i < typed.size() && out.size() < kFieldDigits; ++i) {
        const char c = typed[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            continue;
        }
        // Full-width digits ０..９ are EF BC 90..99 in UTF-8.
        if (static_cast<unsigned char>(c) == 0xEF && i + 2 < typed.size() &&
            static_cast<unsigned char>(typed[i + 1]) == 0xBC) {
            const auto third = static_cast<unsigned char>(typed[i + 2]);
            if (third >= 0x90 && third <= 0x99) {
                out.push_back(static_cast<char>('0' + (third - 0x90)));
                // Skips two bytes here and the third through the loop's ++i. Bytes of other
                // characters are passed over one at a time, and none of them can look like an
                // ASCII digit, since in UTF-8 they are all 0x80 or above.
                i += 2;
            }
        }
    }
    return out;
}

ProblemForm::ProblemForm(Lesson& lesson) : lesson_(lesson)
{
    const scene::Problem& p = lesson_.problem();
    fields_ = {digitsOf(p.a), digitsOf(p.r), digitsOf(p.b), digitsOf(p.s)};
}

bool ProblemForm::openerShown() const
{
    return lesson_.scene.image1.visible();
}

bool ProblemForm::shown() const
{
    // open_ is not cleared when the title screen goes away, so a form left open shows again if
    // that screen returns. isOpen() can therefore be true while nothing is shown.
    return open_ && openerShown();
}

void ProblemForm::toggleOpen()
{
    if (openerShown()) open_ = !open_;
}

void ProblemForm::close()
{
    open_ = false;
}

const std::string& ProblemForm::fieldText(int field) const
{
    // at() throws std::out_of_range for a part without a field, whose -1 turns into a huge index.
    return fields_.at(static_cast<std::size_t>(field));
}

void ProblemForm::setFieldText(int field, std::string_view typed)
{
    fields_.at(static_cast<std::size_t>(field)) = numberText(typed);
    changed();
}

void ProblemForm::step(int field, int delta)
{
    const FieldRange range = kFieldRanges.at(static_cast<std::size_t>(field));
    const std::optional<int> now = valueOf(fieldText(field));
    // Starting at min - delta makes the sum below come out at min, so either stepper puts the low
    // end into an empty field.
    const int from = now.has_value() ? *now : range.min - delta;
    // Clamping also brings a typed number back into range: 250 in a field of 1 to 9 becomes 9 at
    // the first press of either stepper.
    fields_[static_cast<std::size_t>(field)] = digitsOf(std::clamp(from + delta, range.min, range.max));
    changed();
}

void ProblemForm::restoreDesigned()
{
    const scene::Problem& p = scene::kDesignedProblem;
    fields_ = {digitsOf(p.a), digitsOf(p.r), digitsOf(p.b), digitsOf(p.s)};
    changed();
}

void ProblemForm::toggleAnswer()
{
    // Only the wish is stored. answer() stays empty while the numbers cannot be drawn and fills in
    // by itself once they can.
    answerShown_ = !answerShown_;
}

std::optional<scene::Problem> ProblemForm::entered() const
{
    std::array<int, kFormFields> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::optional<int> value = valueOf(fields_[i]);
        // A single empty field makes the whole problem incomplete; it is not read as 0.
        if (!value) return std::nullopt;
        v[i] = *value;
    }
    return scene::Problem{v[0], v[1], v[2], v[3]};
}

scene::Problem ProblemForm::problem() const
{
    const std::optional<scene::Problem> p = entered();
    // checkProblem() returns a fault or nothing, so an empty result means the numbers are
    // accepted.
    return p && !scene::checkProblem(*p) ? *p : scene::kDesignedProblem;
}

std::string ProblemForm::reason() const
{
    // The order decides which message wins: an unreadable address hides the state of the fields
    // until changed() clears the flag, and checkProblem() is asked only when all four numbers are
    // there.
    if (unreadableAddress_) return std::string(kUnreadable);
    const std::optional<scene::Problem> p = entered();
    if (!p) return std::string(kIncomplete);
    const std::optional<scene::ProblemFault> fault = scene::checkProblem(*p);
    return fault ? std::string(scene::faultJapanese(*fault)) : std::string();
}

std::string ProblemForm::answer() const
{
    const std::optional<scene::Problem> p = entered();
    if (!answerShown_ || !p || scene::checkProblem(*p)) return {};
    return "子ども " + scene::proseNumber(scene::childrenOf(*p)) + "人、お菓子 " +
           scene::proseNumber(scene::sweetsOf(*p)) + "個";
}

std::string_view ProblemForm::answerButtonCaption() const
{
    return answerShown_ ? "答えをかくす" : "答えを見る";
}

bool ProblemForm::shows(const FormItem& item) const
{
    // The opener must not depend on open_, or a closed form could not be opened again.
    return item.part == FormPart::Opener ? openerShown() : shown();
}

std::string ProblemForm::textOf(const FormItem& item) const
{
    switch (item.part) {
        case FormPart::Field:
            return fieldText(item.field);
        case FormPart::Reason:
            return reason();
        case FormPart::Answer:
            return answer();
        case FormPart::AnswerButton:
            return std::string(answerButtonCaption());
        default:
            return std::string(item.caption);
    }
}

void ProblemForm::press(const FormItem& item)
{
    switch (item.part) {
        case FormPart::Opener:
            toggleOpen();
            break;
        case FormPart::Minus:
            step(item.field, -1);
            break;
        case FormPart::Plus:
            step(item.field, 1);
            break;
        case FormPart::AnswerButton:
            toggleAnswer();
            break;
        case FormPart::DesignedButton:
            restoreDesigned();
            break;
        case FormPart::CloseButton:
            close();
            break;
        default:
            break;
    }
}

std::string ProblemForm::address() const
{
    // Writes the field texts as they stand, so an empty field leaves nothing between its commas.
    return std::string(kPrefix) + fields_[0] + "," + fields_[1] + "," + fields_[2] + "," + fields_[3];
}

void ProblemForm::applyAddress(std::string_view fragment)
{
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    // Returns before any state is touched, so an unrelated fragment keeps even an earlier
    // unreadable message.
    if (!fragment.starts_with(kPrefix)) return;
    fragment.remove_prefix(kPrefix.size());
    const std::optional<scene::Problem> p = scene::parseProblem(fragment);
    const auto fits = [](int v) { return v >= 0 && v <= kFieldMax; };
    // Only what a field can hold is tested here: 1000 or -1 counts as unreadable. Numbers from 0
    // to 999 that the lesson cannot draw are still taken, so that the teacher sees them beside the
    // reason.
    if (p && fits(p->a) && fits(p->r) && fits(p->b) && fits(p->s)) {
        fields_ = {digitsOf(p->a), digitsOf(p->r), digitsOf(p->b), digitsOf(p->s)};
        changed();
    } else {
        // The fields and the lesson's problem stay as they were; only the message changes.
        unreadableAddress_ = true;
    }
    // Must follow the branches above, which decide the reason. Away from the title screen
    // openerShown() is false, so the form is marked closed instead of opening later.
    if (!reason().empty()) open_ = openerShown();
}

// Every method that rewrites fields_ after construction must end here, or the lesson would go on
// holding the problem of the old numbers.
void ProblemForm::changed()
{
    unreadableAddress_ = false;
    const scene::Problem p = problem();
    // While the numbers are incomplete or refused, p is the designed problem, so a half-typed
    // entry moves the lesson back to that one. After the first Start setProblem() changes nothing.
    if (!(lesson_.problem() == p)) lesson_.setProblem(p);
}

}  // namespace lesson

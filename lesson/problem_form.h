// SPDX-License-Identifier: MIT
// The title screen's problem form: the teacher's own four numbers, set
// before スタート, read as the problem in Japanese. Declared here once as
// data (its parts, texts and boxes in twips of the window), with the rules
// both front ends follow: what shows when, what the steppers and typed
// digits do, the reason beside numbers the lesson cannot draw, and which
// problem スタート plays. The front ends build their controls from
// formItems() and show the state of a ProblemForm.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lesson/lesson.h"
#include "scene/problem.h"
#include "scene/types.h"

namespace lesson {

// The four numbers in the order the problem reads them: a each leaves r
// over, b each is s short.
inline constexpr int kFormFields = 4;

// What a part of the form is.
enum class FormPart : std::uint8_t {
    Opener,          // the button on the title screen's top bar that opens and closes the form
    Panel,           // the form's background, under everything else of the form
    Text,            // fixed words of the problem
    Field,           // one of the four numbers, typed
    Minus,           // its stepper down
    Plus,            // its stepper up
    Reason,          // why the numbers cannot be drawn (empty when they can)
    Answer,          // the children and sweets (empty until asked for)
    AnswerButton,    // shows and hides the answer
    DesignedButton,  // puts back the designed problem
    CloseButton,     // closes the form
};

// Whether a part takes the keyboard focus (in the order formItems() lists them).
constexpr bool isFocusable(FormPart p)
{
    return p == FormPart::Opener || p == FormPart::Field || p == FormPart::Minus || p == FormPart::Plus ||
           p == FormPart::AnswerButton || p == FormPart::DesignedButton || p == FormPart::CloseButton;
}

// One part of the form: `field` 0..3 for a field and its steppers (-1
// otherwise); `caption` its fixed text (a button's, a text's; fields,
// reason and answer take theirs from the state); `box` in twips of the
// window; its font; its text colour.
struct FormItem {
    FormPart part;
    int field = -1;
    std::string_view caption;
    scene::Rect box;
    scene::Font font;
    scene::Color foreColor = 0;
};

// Every part, the opener first and the panel second, then the rest in
// reading order, which is also their tab order; they come after the
// window's own controls in the tab order (after 速度 on the title screen).
std::span<const FormItem> formItems();

// The panel's background and border colours, and its border's width in twips.
inline constexpr scene::Color kFormPanelColor = 0x00E6FFFF;   // a pale cream
inline constexpr scene::Color kFormBorderColor = 0x00FF0000;  // the lesson's blue
inline constexpr scene::Twips kFormBorderTwips = 45;
// That border in whole pixels at a window's scale (never thinner than one).
int formBorderPixels(double scale);

// Each field's stepper range; typed numbers may go beyond it (up to
// kFieldDigits digits) and are then judged by the reason.
struct FieldRange {
    int min, max;
};
inline constexpr std::array<FieldRange, kFormFields> kFieldRanges = {{{1, 9}, {0, 999}, {1, 9}, {0, 999}}};
inline constexpr int kFieldDigits = 3;

// The digits of a typed text, ASCII or full width, as ASCII, at most
// kFieldDigits of them; everything else typed is dropped.
std::string numberText(std::string_view typed);

// The form's state beside a lesson. The lesson always holds the problem
// スタート plays: the form's numbers while they can be drawn, else the
// designed problem.
class ProblemForm {
public:
    // Starts with the lesson's problem (as the command line may have set
    // it), closed.
    explicit ProblemForm(Lesson& lesson);

    // The opener shows on the title screen, and the form only there, once opened.
    bool openerShown() const;
    bool shown() const;
    bool isOpen() const { return open_; }

    void toggleOpen();
    void close();
    // Shown text of a field (digits only, maybe empty).
    const std::string& fieldText(int field) const;
    // The teacher typed: the field keeps numberText(typed).
    void setFieldText(int field, std::string_view typed);
    // A stepper: by `delta` within the field's range (an empty field starts
    // from the range's low end).
    void step(int field, int delta);
    void restoreDesigned();
    void toggleAnswer();

    // The four numbers, when every field holds one.
    std::optional<scene::Problem> entered() const;
    // The problem スタート plays.
    scene::Problem problem() const;
    // Why the numbers cannot be drawn, in Japanese; empty when they can.
    std::string reason() const;
    // "子ども 13人、お菓子 75個" once asked for and drawable; else empty.
    std::string answer() const;
    std::string_view answerButtonCaption() const;

    // What the front ends show of a part: whether it shows now, and its
    // text (the fixed caption, or the number, reason, answer or caption the
    // state gives it).
    bool shows(const FormItem& item) const;
    std::string textOf(const FormItem& item) const;
    // The teacher pressed a button of the form (the opener, a stepper, the
    // answer, designed-problem or close button); other parts do nothing.
    void press(const FormItem& item);

    // The page's address fragment of the numbers: "problem=a,r,b,s".
    std::string address() const;
    // Takes the numbers of an address fragment ("problem=a,r,b,s", with or
    // without its '#'); other fragments leave the form as it is. Numbers the
    // lesson cannot draw open the form with the reason.
    void applyAddress(std::string_view fragment);

private:
    void changed();

    Lesson& lesson_;
    std::array<std::string, kFormFields> fields_;
    bool open_ = false;
    bool answerShown_ = false;
    bool unreadableAddress_ = false;
};

}  // namespace lesson

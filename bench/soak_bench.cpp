// SPDX-License-Identifier: MIT
// A hundred whole lessons back to back in one process on the real window,
// watching resident memory and the heap for growth.
//
// Each lesson, as a teacher gives it: Start (or Re-deal), sometimes a
// number-line box ticked, a speed typed, the three-each deal (Next pressed
// as soon as it is offered), Re-deal, sometimes the other box, the
// five-each deal, Correspondence (sometimes twice), a few pen strokes in a
// palette colour, sometimes the eraser or a right-click wipe, an undo, and
// Initial screen. Buttons are pressed with QAbstractButton::click() and the
// pen by mouse events sent to the picture area, so every event takes the
// program's own path.
//
// The program's QtPlatform is wrapped so that its tick counter jumps to
// each pause's deadline: every pause still makes its passes of event
// processing (one real pass that never blocks, delivering the repaints) but
// none sleeps, and a lesson takes a fraction of a second.
//
// One warm-up lesson comes first (it makes every picture, glyph and ink
// buffer once); the soak's start is after it, and growth is measured from
// there to the end.
//
//   soak_bench [--lessons N] [--seed S] [--no-pen] [--problem a,r,b,s]
//
// --problem gives every lesson another problem (8,40,9,5: 400 sweets); its
// figures' names end with its tag (bench::problemTag).
//
// The output ends with the figures as `name = value` lines (bench/figures.h).
//
// --no-pen leaves the pen out, which tells growth of the ink's undo history
// (kept by design) from any other.
#include <malloc.h>

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "figures.h"
#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/picture_area.h"
#include "ui/qt_platform.h"

namespace {

constexpr double kGrowthGoal = 0.05;

// The program's platform with a clock that moves only by the pauses' own
// deadlines, so that no wait sleeps.
class FastClockPlatform final : public scene::Platform {
public:
    explicit FastClockPlatform(ui::QtPlatform& real) : real_(real), now_(real.tickCount()) {}

    long passes = 0;

    void processEvents(std::optional<std::uint32_t> wakeAt) override
    {
        ++passes;
        if (!wakeAt) {
            real_.processEvents(std::nullopt);  // the wait for Next: woken by the press
            return;
        }
        // A wake-up time already reached: one pass that never blocks.
        real_.processEvents(real_.tickCount());
        if (static_cast<std::int32_t>(*wakeAt - now_) > 0) now_ = *wakeAt;
    }

    std::uint32_t tickCount() override { return now_; }
    void randomize() override { real_.randomize(); }
    float nextRandom() override { return real_.nextRandom(); }
    [[noreturn]] void endProgram() override
    {
        real_.endProgram();
        std::abort();  // the program's platform never returns from this
    }

private:
    ui::QtPlatform& real_;
    std::uint32_t now_;
};

// Heap bytes in use: the allocator's own count, finer than resident pages.
double heapMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A small deterministic generator for the "sometimes" of each lesson.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    int roll(int sides)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(sides));
    }

private:
    std::uint32_t state_;
};

struct Soak {
    ui::QtPlatform real;
    FastClockPlatform platform{real};
    lesson::Lesson lesson{platform};
    scene::Scene& s = lesson.scene;
    std::unique_ptr<ui::MainWindow> window;
    bench::PressWhenEnabled* next = nullptr;
    bench::PaintCounter* paints = nullptr;
    long strokes = 0;
    bool pen = true;

    Soak()
    {
        window = bench::openWindow(lesson, platform);
        next = new bench::PressWhenEnabled(button(s.command6));
        paints = new bench::PaintCounter(&window->pictureArea());
    }

    QAbstractButton* button(const scene::Object& o) const
    {
        return qobject_cast<QAbstractButton*>(window->widgetFor(o));
    }

    void click(const scene::Object& o) const
    {
        button(o)->click();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    void setSpeed(const char* text) const
    {
        qobject_cast<QComboBox*>(window->widgetFor(s.combo1))->setEditText(QString::fromUtf8(text));
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) const
    {
        QWidget* area = &window->pictureArea();
        QMouseEvent event(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
    }

    // A stroke of `moves` segments along a wave across the picture area.
    void stroke(Dice& dice, Qt::MouseButton with, int moves)
    {
        const QRect inside = window->pictureArea().interiorRect();
        const double x0 = inside.left() + 20 + dice.roll(inside.width() / 2);
        const double y0 = inside.top() + 20 + dice.roll(inside.height() - 80);
        mouse(QEvent::MouseButtonPress, {x0, y0}, with, with);
        for (int i = 1; i <= moves; ++i) {
            const double x = x0 + 8.0 * i;
            const double y = y0 + 25.0 * std::sin(i * 0.4);
            mouse(QEvent::MouseMove, {x, y}, Qt::NoButton, with);
        }
        mouse(QEvent::MouseButtonRelease, {x0 + 8.0 * moves, y0}, with, Qt::NoButton);
        settle();
        ++strokes;
    }

    void lessonOnce(Dice& dice)
    {
        static const char* const kSpeeds[] = {"1", "10", "5", "2.5", "0.5"};
        click(s.command1);  // Start, later Re-deal
        if (dice.roll(3) == 0) click(s.check1);
        setSpeed(kSpeeds[dice.roll(5)]);
        click(s.command3);  // the three-each deal, Next pressed on the way
        click(s.command1);  // Re-deal
        if (dice.roll(3) == 0) click(s.check2);
        setSpeed(kSpeeds[dice.roll(5)]);
        click(s.command4);  // the five-each deal
        click(s.command7);  // Correspondence
        if (dice.roll(2) == 0) click(s.command7);

        for (int k = 0, n = pen ? 2 + dice.roll(3) : 0; k < n; ++k) {
            // A colour of the palette (not the erasers, entries 3 and 7).
            static const int kColours[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 11};
            click(s.option1(kColours[dice.roll(10)]));
            stroke(dice, Qt::LeftButton, 20 + dice.roll(30));
        }
        if (dice.roll(2) == 0 && pen) {
            click(s.option1(dice.roll(2) == 0 ? 3 : 7));  // an eraser
            stroke(dice, Qt::LeftButton, 30);
        }
        lesson.undoInk();
        if (dice.roll(3) == 0 && pen) stroke(dice, Qt::RightButton, 1);  // wipes the ink
        click(s.command5);                                               // Initial screen
    }
};

struct Checkpoint {
    int lesson;
    long residentKiB;
    double heap;
    std::size_t inkActions;
    double seconds;
};

// What one soak run was, besides its checkpoints.
struct SoakRun {
    int lessons;
    std::uint32_t seed;
    bool pen;
    long titleKiB;
    double titleHeap;
    double wall;
};

void printFigures(const SoakRun& run, const std::vector<Checkpoint>& points, Soak& soak)
{
    const int lessons = run.lessons;
    const std::uint32_t seed = run.seed;
    const bool pen = run.pen;
    const long titleKiB = run.titleKiB;
    const double titleHeap = run.titleHeap;
    const double wall = run.wall;
    bench::Table t(bench::format("%d whole lessons of %s (%d sweets) in one process (platform %s, seed %u%s)",
                                 lessons, scene::formatProblem(soak.lesson.problem()).c_str(),
                                 soak.s.parts().sweets, QGuiApplication::platformName().toStdString().c_str(),
                                 seed, pen ? "" : ", no pen"));
    t.info("title screen, before the warm-up lesson",
           bench::format("VmRSS %6.1f MiB, heap %6.2f MiB", bench::mib(titleKiB), titleHeap));
    for (const Checkpoint& p : points) {
        t.info(p.lesson == 0 ? std::string("start (after the warm-up lesson)")
                             : bench::format("after lesson %d", p.lesson),
               bench::format("VmRSS %6.1f MiB, heap %6.2f MiB, ink actions %4zu, %6.1f s",
                             bench::mib(p.residentKiB), p.heap, p.inkActions, p.seconds));
    }
    const Checkpoint& first = points.front();
    const Checkpoint& last = points.back();
    const double growth =
        static_cast<double>(last.residentKiB - first.residentKiB) / static_cast<double>(first.residentKiB);
    t.add(bench::format("VmRSS growth, start -> after lesson %d", lessons),
          bench::format("%+.2f %%", growth * 100), "<= +5 %", growth <= kGrowthGoal);
    t.info(bench::format("heap growth, start -> after lesson %d", lessons),
           bench::format("%+.3f MiB", last.heap - first.heap));
    t.info("VmRSS growth, title screen -> start",
           bench::format("%+.1f MiB (the lesson's pictures and buffers, made once)",
                         bench::mib(first.residentKiB - titleKiB)));
    t.info("passes of event processing, picture repaints",
           bench::format("%ld, %ld", soak.platform.passes, soak.paints->paints));
    t.info("Next presses, pen strokes (warm-up included)",
           bench::format("%ld, %ld", soak.next->presses, soak.strokes));
    t.info("time per lesson", bench::format("%.0f ms", wall * 1e3 / lessons));
    t.note(
        "VmRSS from /proc/self/status; heap = mallinfo2 uordblks + hblkhd (bytes the allocator has handed "
        "out)");
    t.note(
        "the tick counter jumps to each pause's deadline: pauses make their passes (repaints delivered) but "
        "never sleep");
    t.print();

    const std::string tag = (pen ? "" : ".no_pen") + bench::problemTag(soak.lesson.problem());
    bench::printFigure("desktop.soak.rss_mib.start" + tag, bench::mib(first.residentKiB));
    bench::printFigure("desktop.soak.rss_mib.end" + tag, bench::mib(last.residentKiB));
    bench::printFigure("desktop.soak.rss_growth_percent" + tag, growth * 100);
    bench::printFigure("desktop.soak.heap_growth_mib" + tag, last.heap - first.heap);
    bench::printFigure("desktop.soak.ms_per_lesson" + tag, wall * 1e3 / lessons);
    bench::printFigureBlock();
}

}  // namespace

int main(int argc, char** argv)
{
    int lessons = 100;
    std::uint32_t seed = 1;
    bool pen = true;
    scene::Problem problem = scene::kDesignedProblem;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lessons" && i + 1 < argc)
            lessons = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-pen")
            pen = false;
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--problem" && i + 1 < argc) {
            const std::optional<scene::Problem> p = bench::problemArgument(argv[++i]);
            if (!p) return 2;
            problem = *p;
        } else {
            std::fprintf(stderr, "usage: %s [--lessons N] [--seed S] [--no-pen] [--problem a,r,b,s]\n",
                         argv[0]);
            return 2;
        }
    }

    bench::preferOffscreen();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Soak soak;
    soak.pen = pen;
    soak.lesson.setProblem(problem);
    Dice dice(seed);

    // The title screen, then one warm-up lesson that makes every picture,
    // glyph and ink buffer once; the soak starts after it.
    const long titleKiB = bench::residentKiB();
    const double titleHeap = heapMiB();
    soak.lessonOnce(dice);

    const double t0 = bench::monotonicSeconds();
    std::vector<Checkpoint> points;
    const auto checkpoint = [&](int lesson) {
        points.push_back({lesson, bench::residentKiB(), heapMiB(), soak.lesson.ink.actionCount(),
                          bench::monotonicSeconds() - t0});
    };
    checkpoint(0);
    const int marks[] = {1, 2, 5, 10, 25, 50, 75};
    for (int k = 1; k <= lessons; ++k) {
        soak.lessonOnce(dice);
        bool mark = k == lessons;
        for (const int m : marks) mark = mark || k == m;
        if (mark) {
            checkpoint(k);
            std::printf("after lesson %3d: VmRSS %.1f MiB\n", k, bench::mib(points.back().residentKiB));
            std::fflush(stdout);
        }
    }
    const double wall = bench::monotonicSeconds() - t0;

    printFigures({lessons, seed, pen, titleKiB, titleHeap, wall}, points, soak);
    std::_Exit(0);
}

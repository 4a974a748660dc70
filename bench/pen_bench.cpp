// SPDX-License-Identifier: MIT
// The cost of one pen move and of one animation frame on the real window
// (offscreen), with an empty sheet and with ten thousand strokes on it:
// neither may grow with the amount of ink.
//
// A pen move: a mouse move sent to the picture area (the handler records and
// rasterises its one segment) and the repaint of the segment's box. An
// animation frame: one sweet moves one glide step and the box it leaves and
// enters is repainted, scene objects and ink together. Undo and redo of one
// stroke are timed with ten thousand strokes on the window at its opening
// size (1024 x 687) and at 3840 x 2160.
//
// Before the benchmarks run it measures resident memory: the window at its
// opening size with no ink, then with ten thousand strokes. The output ends
// with the figures as `name = value` lines (bench/figures.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "bench_support.h"
#include "figures.h"
#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/picture_area.h"
#include "ui/qt_platform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Window sizes, by their width as a benchmark argument.
QSize windowSize(int width)
{
    return width == 3840 ? QSize(3840, 2160) : QSize(1024, 687);
}

// The lesson screen at a window size, optionally covered with strokes.
struct Stage {
    ui::QtPlatform platform;
    lesson::Lesson lesson{platform};
    ui::MainWindow window{lesson, platform};
    long residentWithoutInkKiB = 0;

    // `stacked`: every stroke starts in one 40 px square, so that they all overlap.
    Stage(int strokes, bool stacked, QSize size)
    {
        lesson.load();
        window.syncAll();
        window.show();
        while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) settle();
        window.resize(size);
        for (int i = 0; i < 200 && window.size() != size; ++i) settle();
        lesson.scene.command1.userClick();
        settle();
        residentWithoutInkKiB = bench::residentKiB();
        fill(strokes, stacked);
        settle();
    }

    bool holds(int strokes) const
    {
        return lesson.ink.visibleActions().size() == static_cast<std::size_t>(strokes);
    }

    ui::PictureArea& area() { return window.pictureArea(); }

    // Strokes of ten segments each, thin and thick, spread over the interior.
    void fill(int strokes, bool stacked)
    {
        scene::Object& gamen = lesson.scene.gamen;
        std::uint32_t seed = 12345;
        const auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<scene::Twips>((seed >> 8) % static_cast<std::uint32_t>(range));
        };
        for (int i = 0; i < strokes; ++i) {
            lesson.scene.option1(i % 2 == 0 ? 0 : 6).userClick();
            scene::Twips x = stacked ? 7000 + next(600) : next(14800);
            scene::Twips y = stacked ? 4000 + next(600) : next(9200);
            gamen.onMouseDown({.button = 1, .x = x, .y = y});
            for (int k = 0; k < 10; ++k) {
                x += next(600) - 300;
                y += next(600) - 300;
                gamen.onMouseMove({.button = 1, .x = x, .y = y});
            }
            gamen.onMouseUp({.button = 1, .x = x, .y = y});
        }
    }

    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, area().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area(), &event);
    }
};

// Built on first use and dropped before the application ends: the windows
// must not outlive it.
std::map<std::tuple<int, bool, int>, std::unique_ptr<Stage>> stages;

Stage& stage(int strokes, bool stacked = false, int windowWidth = 1024)
{
    std::unique_ptr<Stage>& s = stages[{strokes, stacked, windowWidth}];
    if (!s) s = std::make_unique<Stage>(strokes, stacked, windowSize(windowWidth));
    return *s;
}

void BM_PenMove(benchmark::State& state)
{
    Stage& s = stage(static_cast<int>(state.range(0)));
    if (!s.holds(static_cast<int>(state.range(0)))) state.SkipWithError("the sheet lacks its strokes");
    s.lesson.scene.option1(4).userClick();  // thick red
    // Round a circle of 100 px radius in steps of about 2.6 px, as a quick hand draws.
    const QPointF centre(480, 300);
    const double radius = 100;
    s.send(QEvent::MouseButtonPress, centre + QPointF(radius, 0), Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const double a = 2 * kPi * (++step % 240) / 240;
        s.send(QEvent::MouseMove, centre + radius * QPointF(std::cos(a), std::sin(a)), Qt::NoButton,
               Qt::LeftButton);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    s.send(QEvent::MouseButtonRelease, centre + QPointF(radius, 0), Qt::LeftButton, Qt::NoButton);
    // Take the circle back (untimed), so that the sheet holds what it held before.
    s.lesson.undoInk();
    settle();
}
BENCHMARK(BM_PenMove)->ArgName("strokes")->Arg(0)->Arg(10000);

void BM_AnimationFrame(benchmark::State& state)
{
    Stage& s = stage(static_cast<int>(state.range(0)));
    if (!s.holds(static_cast<int>(state.range(0)))) state.SkipWithError("the sheet lacks its strokes");
    scene::Object& sweet = s.lesson.scene.image3(0);
    if (!sweet.visible()) state.SkipWithError("the sweet is hidden");
    const scene::Twips home = sweet.left();
    int step = 0;
    for (auto _ : state) {
        // A glide step of 6 px to the left, back to the start after 80.
        sweet.setLeft(home - static_cast<scene::Twips>(90 * (++step % 80)));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    sweet.setLeft(home);
    settle();
}
BENCHMARK(BM_AnimationFrame)->ArgName("strokes")->Arg(0)->Arg(10000);

// Undo and redo each within one frame at 60 Hz (16 ms), whatever the ink
// on screen: an undo copies the stroke's box from a snapshot and replays
// the few strokes since; a redo draws its one stroke. Each step is timed
// alone, with the repaint it asks for; `undo_vs_redo` is the undo's time
// over the redo's, `worst_ms` the slowest of the benchmarked kind.
double timedStep(Stage& s, void (lesson::Lesson::*step)())
{
    const auto t0 = std::chrono::steady_clock::now();
    (s.lesson.*step)();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void undoOrRedo(benchmark::State& state, bool undo, bool stacked = false)
{
    const int windowWidth = state.range(1) == 0 ? 1024 : static_cast<int>(state.range(1));
    Stage& s = stage(static_cast<int>(state.range(0)), stacked, windowWidth);
    if (!s.holds(static_cast<int>(state.range(0)))) state.SkipWithError("the sheet lacks its strokes");
    double undoSeconds = 0, redoSeconds = 0, worst = 0;
    for (auto _ : state) {
        const double u = timedStep(s, &lesson::Lesson::undoInk);
        const double r = timedStep(s, &lesson::Lesson::redoInk);
        undoSeconds += u;
        redoSeconds += r;
        worst = std::max(worst, undo ? u : r);
        state.SetIterationTime(undo ? u : r);
    }
    state.counters["undo_vs_redo"] = redoSeconds > 0 ? undoSeconds / redoSeconds : 0;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["snapshot_MiB"] =
        static_cast<double>(s.area().inkLayer().snapshotBytes()) / static_cast<double>(1 << 20);
}

// One stroke and ten thousand at the opening size, ten thousand at 3840 x 2160.
void undoRedoCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"strokes", "window"})
        ->Args({1, 1024})
        ->Args({10000, 1024})
        ->Args({10000, 3840})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void BM_Undo(benchmark::State& state)
{
    undoOrRedo(state, true);
}
BENCHMARK(BM_Undo)->Apply(undoRedoCases);

void BM_Redo(benchmark::State& state)
{
    undoOrRedo(state, false);
}
BENCHMARK(BM_Redo)->Apply(undoRedoCases);

// The worst case below the first snapshot: the sheet's whole length
// replayed, every stroke meeting the undone one's box.
void BM_UndoStacked(benchmark::State& state)
{
    undoOrRedo(state, true, true);
}
BENCHMARK(BM_UndoStacked)
    ->ArgNames({"strokes", "window"})
    ->Args({383, 1024})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The undo of an action that `make` adds to the full board, timed alone;
// each iteration makes the action again (untimed).
void undoAfter(benchmark::State& state, const std::function<void(Stage&)>& make)
{
    Stage& s = stage(static_cast<int>(state.range(0)), false, static_cast<int>(state.range(1)));
    if (!s.holds(static_cast<int>(state.range(0)))) state.SkipWithError("the sheet lacks its strokes");
    double worst = 0;
    for (auto _ : state) {
        make(s);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double u = timedStep(s, &lesson::Lesson::undoInk);
        worst = std::max(worst, u);
        state.SetIterationTime(u);
    }
    state.counters["worst_ms"] = worst * 1e3;
}

// Ten thousand strokes at the opening size and at 3840 x 2160.
void fullBoardCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"strokes", "window"})
        ->Args({10000, 1024})
        ->Args({10000, 3840})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// A right-click wipe of the full board taken back: the whole raster comes
// back at once.
void BM_UndoWipe(benchmark::State& state)
{
    undoAfter(state, [](Stage& s) {
        s.lesson.scene.gamen.onMouseDown({.button = 2, .x = 100, .y = 100});
        s.lesson.scene.gamen.onMouseUp({.button = 2, .x = 100, .y = 100});
    });
}
BENCHMARK(BM_UndoWipe)->Apply(fullBoardCases);

// A big circle drawn round the middle of a full board and taken back: its
// box is most of the picture, the tiles under its line a small part.
void BM_UndoBigCircle(benchmark::State& state)
{
    undoAfter(state, [](Stage& s) {
        const QRect inside = s.area().interiorRect();
        const QPointF centre = QRectF(inside).center();
        const double radius = 0.4 * inside.height();
        s.send(QEvent::MouseButtonPress, centre + QPointF(radius, 0), Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 120; ++step) {
            const double a = 2 * kPi * step / 120;
            s.send(QEvent::MouseMove, centre + radius * QPointF(std::cos(a), std::sin(a)), Qt::NoButton,
                   Qt::LeftButton);
        }
        s.send(QEvent::MouseButtonRelease, centre + QPointF(radius, 0), Qt::LeftButton, Qt::NoButton);
    });
}
BENCHMARK(BM_UndoBigCircle)->Apply(fullBoardCases);

// An undo and its redo together.
void BM_UndoRedo(benchmark::State& state)
{
    Stage& s = stage(static_cast<int>(state.range(0)));
    if (!s.holds(static_cast<int>(state.range(0)))) state.SkipWithError("the sheet lacks its strokes");
    for (auto _ : state) {
        s.lesson.undoInk();
        s.lesson.redoInk();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
BENCHMARK(BM_UndoRedo)->ArgName("strokes")->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

// The figure each benchmark's run gives, by the run's name; `scale` turns
// seconds into the figure's unit.
struct FigureName {
    const char* run;
    const char* figure;
    double scale;
};
constexpr FigureName kFigureNames[] = {
    {"BM_PenMove/strokes:0", "desktop.pen_move_us.0_strokes", 1e6},
    {"BM_PenMove/strokes:10000", "desktop.pen_move_us.10000_strokes", 1e6},
    {"BM_AnimationFrame/strokes:0", "desktop.ink_frame_us.0_strokes", 1e6},
    {"BM_AnimationFrame/strokes:10000", "desktop.ink_frame_us.10000_strokes", 1e6},
    {"BM_Undo/strokes:10000/window:1024/manual_time", "desktop.undo_ms.10000_strokes", 1e3},
    {"BM_Redo/strokes:10000/window:1024/manual_time", "desktop.redo_ms.10000_strokes", 1e3},
    {"BM_Undo/strokes:10000/window:3840/manual_time", "desktop.undo_ms.10000_strokes.3840x2160", 1e3},
    {"BM_Redo/strokes:10000/window:3840/manual_time", "desktop.redo_ms.10000_strokes.3840x2160", 1e3},
    {"BM_UndoStacked/strokes:383/window:1024/manual_time", "desktop.undo_ms.383_stacked_strokes", 1e3},
    {"BM_UndoWipe/strokes:10000/window:1024/manual_time", "desktop.undo_wipe_ms.10000_strokes", 1e3},
    {"BM_UndoBigCircle/strokes:10000/window:1024/manual_time", "desktop.undo_big_circle_ms.10000_strokes",
     1e3},
    {"BM_UndoBigCircle/strokes:10000/window:3840/manual_time",
     "desktop.undo_big_circle_ms.10000_strokes.3840x2160", 1e3},
    {"BM_UndoWipe/strokes:10000/window:3840/manual_time", "desktop.undo_wipe_ms.10000_strokes.3840x2160",
     1e3},
};

// Passes every run to the console and keeps its figures: the time per
// iteration, and for undo and redo the slowest step.
class FigureReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            for (const FigureName& f : kFigureNames) {
                if (r.benchmark_name() != f.run) continue;
                const double seconds =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
                bench::printFigure(f.figure, seconds * f.scale);
                const auto worst = r.counters.find("worst_ms");
                if (worst == r.counters.end()) continue;
                std::string name = f.figure;
                name.replace(name.find("_ms."), 4, "_worst_ms.");
                bench::printFigure(name, worst->second);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The whole program's resident memory at the opening size, with no ink and
// with ten thousand strokes (the stage the benchmarks then use).
void measureMemory()
{
    Stage& s = stage(10000);
    const ui::InkLayer& ink = s.area().inkLayer();
    const long full = bench::residentKiB();
    const double snapshots = static_cast<double>(ink.snapshotBytes()) / static_cast<double>(1 << 20);
    const QSize interior = s.area().interiorRect().size();
    std::printf(
        "window 1024 x 687 (ink %d x %d device pixels): VmRSS %.1f MiB without ink, %.1f MiB with "
        "10000 strokes (snapshots %.1f MiB)\n",
        interior.width(), interior.height(), bench::mib(s.residentWithoutInkKiB), bench::mib(full),
        snapshots);
    bench::printFigure("desktop.rss_mib.no_ink", bench::mib(s.residentWithoutInkKiB));
    bench::printFigure("desktop.rss_mib.10000_strokes", bench::mib(full));
    bench::printFigure("desktop.snapshot_mib.10000_strokes", snapshots);
}

// A change of the window's size redraws all ink from the sheet (and takes
// new snapshots): the window at 1100 x 740 and back, each timed with its
// repaint.
void measureRedraw()
{
    Stage& s = stage(10000);
    double worst = 0;
    for (const QSize size : {QSize(1100, 740), QSize(1024, 687)}) {
        const auto t0 = std::chrono::steady_clock::now();
        s.window.resize(size);
        for (int i = 0; i < 200 && s.window.size() != size; ++i) settle();
        settle();
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("redraw of 10000 strokes on a change of size: %.0f ms\n", worst * 1e3);
    bench::printFigure("desktop.ink_redraw_ms.10000_strokes", worst * 1e3);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("load average at the start: %s\n", bench::loadAverage().text().c_str());
    measureMemory();
    measureRedraw();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [key, s] : stages) {
        if (std::get<0>(key) != 10000) continue;
        const ui::InkLayer& ink = s->area().inkLayer();
        const double snapshots = static_cast<double>(ink.snapshotBytes()) / static_cast<double>(1 << 20);
        const double budget = static_cast<double>(ink.snapshotBudgetBytes()) / static_cast<double>(1 << 20);
        std::printf("snapshots at the end, window %d wide: %zu, %.1f MiB of a budget of %.1f MiB\n",
                    std::get<2>(key), ink.snapshotCount(), snapshots, budget);
        if (std::get<2>(key) == 3840) {
            bench::printFigure("desktop.ink_snapshot_mib.3840x2160", snapshots);
            bench::printFigure("desktop.ink_budget_mib.3840x2160", budget);
        }
    }
    std::printf("VmRSS at the end (every stage built): %.1f MiB\n", bench::mib(bench::residentKiB()));
    bench::printFigureBlock();
    stages.clear();
    return 0;
}

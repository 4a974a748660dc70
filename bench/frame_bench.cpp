// SPDX-License-Identifier: MIT
// The cost of one animation frame and of a full repaint of the picture
// area, on the real window at its design size and at 3840 x 2160.
//
// A frame: one sweet's left and top are set as a glide sets them (sweet 0
// going back and forth along its glide to the first dish, ten steps), then
// one pass of event processing, as a pause makes it, delivers the repaint of
// what the sweet left and entered. A full repaint: QWidget::repaint() of the
// whole picture area, which paints and flushes at once. The floor, in the
// same run: a frame of a bare widget of the same size whose box moves one
// step. The figures end with the load average and a `name = value` block.
//
// Unless QT_QPA_PLATFORM names a platform, it runs twice: offscreen, given
// a 3840 x 2160 screen through a configuration file, and on an X server
// ($DISPLAY, or an Xvfb of that size it starts). The window is resized to
// each size; the scene is scaled to fit.
//
//   frame_bench [Google Benchmark options, e.g. --benchmark_filter=frame]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/picture_area.h"
#include "ui/qt_platform.h"

namespace {

struct Size {
    int width;
    int height;
    const char* name;
};
constexpr Size kSizes[] = {
    {1024, 687, "1024x687"},
    {1920, 1080, "1920x1080"},
    {3840, 2160, "3840x2160"},
};

// A frame's goal in microseconds by size; 0 for none.
struct Goal {
    const char* benchmark;
    double maxMicroseconds;
    const char* text;
};
constexpr Goal kGoals[] = {
    {"frame/1024x687", 1000, "well under 1 ms"},     {"frame/3840x2160", 2000, "< 2 ms"},
    {"repaint/1024x687", 1500, "<= 1.5 ms"},         {"repaint/3840x2160", 5000, "<= 5 ms"},
    {"repaint_gliding/1024x687", 1500, "<= 1.5 ms"}, {"repaint_gliding/3840x2160", 5000, "<= 5 ms"},
};

// Writes the offscreen platform's configuration: one 3840 x 2160 screen at
// 96 dpi. Returns its path.
std::string writeScreenConfig()
{
    char path[] = "/tmp/ichiji-frame-bench-XXXXXX.json";
    const int fd = mkstemps(path, 5);
    if (fd < 0) return {};
    close(fd);
    std::ofstream out(path);
    out << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [{"name": "bench", "x": 0, "y": 0, "width": 3840, "height": 2160,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})";
    return path;
}

struct Fixture {
    ui::QtPlatform platform;
    lesson::Lesson lesson{platform};
    std::unique_ptr<ui::MainWindow> window;
    bench::PaintCounter* paints = nullptr;

    Fixture()
    {
        window = bench::openWindow(lesson, platform);
        // Start: the picture area with the pile of sweets.
        qobject_cast<QAbstractButton*>(window->widgetFor(lesson.scene.command1))->click();
        settle();
        paints = new bench::PaintCounter(&window->pictureArea());
    }

    static void settle()
    {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    bool resizeTo(const Size& s)
    {
        window->resize(s.width, s.height);
        for (int i = 0; i < 200 && window->size() != QSize(s.width, s.height); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        settle();
        return window->size() == QSize(s.width, s.height);
    }
};

Fixture* fixture = nullptr;

// The places a glide of sweet 0 to the first dish shows, ten steps of one
// tenth of the way, worked out in single precision as the glide does.
struct Place {
    scene::Twips left, top;
};
std::vector<Place> glidePath(const scene::Object& sweet, const scene::Object& target, int n)
{
    const float step = (sweet.left() - target.left()) * -1.0f / static_cast<float>(n);
    const float rise = (sweet.top() - target.top()) / static_cast<float>(n);
    std::vector<Place> path;
    float left = sweet.left(), top = sweet.top();
    for (int i = 0; i <= n; ++i) {
        path.push_back({left, top});
        left += step;
        top -= rise;
    }
    return path;
}

// A frame of the floor: a bare widget of the window's size moves its box one
// step and one pass of event processing delivers the repaint.
void bareFrame(benchmark::State& state, Size size)
{
    bench::BareWidget w;
    w.resize(size.width, size.height);
    w.show();
    if (!bench::waitUntilShownAndPainted(w)) {
        state.SkipWithError("the bare widget was never shown");
        return;
    }
    for (auto _ : state) {
        w.step();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void setSizeCounters(benchmark::State& state, const Size& size)
{
    Fixture& f = *fixture;
    if (!f.resizeTo(size)) {
        state.SkipWithError("the window could not take this size");
        return;
    }
    const QSize area = f.window->pictureArea().size();
    state.SetLabel(bench::format("picture area %dx%d, scale %.4f", area.width(), area.height(),
                                 f.window->viewport().scale()));
}

void frame(benchmark::State& state, Size size)
{
    setSizeCounters(state, size);
    Fixture& f = *fixture;
    scene::Object& sweet = f.lesson.scene.image3(0);
    const Place home{sweet.left(), sweet.top()};
    const std::vector<Place> path = glidePath(sweet, f.lesson.scene.shape1(0), 10);
    const long paints0 = f.paints->paints;
    const long long pixels0 = f.paints->paintedPixels;
    std::size_t at = 0;
    bool forward = true;
    for (auto _ : state) {
        if (at + 1 == path.size()) forward = false;
        if (at == 0) forward = true;
        at = forward ? at + 1 : at - 1;
        sweet.setLeft(path[at].left);
        sweet.setTop(path[at].top);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["paints/frame"] = static_cast<double>(f.paints->paints - paints0) / frames;
    state.counters["px/frame"] = static_cast<double>(f.paints->paintedPixels - pixels0) / frames;
    state.counters["objects/frame"] = f.window->pictureArea().lastPaintedObjects();
    sweet.setLeft(home.left);
    sweet.setTop(home.top);
    Fixture::settle();
}

// Processes events until the picture area's layer has taken every moving
// object back (it does so after a rest).
void rest()
{
    const double until = bench::monotonicSeconds() + ui::SceneLayer::kSettleMs * 1e-3 + 0.2;
    while (bench::monotonicSeconds() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void fullRepaint(benchmark::State& state, Size size)
{
    setSizeCounters(state, size);
    rest();
    ui::PictureArea& area = fixture->window->pictureArea();
    const long rebuilds = area.sceneLayer().rebuilds();
    for (auto _ : state) area.repaint();
    state.counters["objects"] = area.lastPaintedObjects();
    state.counters["layer_rebuilds"] = static_cast<double>(area.sceneLayer().rebuilds() - rebuilds);
}

// A full repaint while sweet 0 glides: its array is painted over the layer.
void fullRepaintGliding(benchmark::State& state, Size size)
{
    setSizeCounters(state, size);
    Fixture& f = *fixture;
    scene::Object& sweet = f.lesson.scene.image3(0);
    const scene::Twips home = sweet.left();
    ui::PictureArea& area = f.window->pictureArea();
    sweet.setLeft(home - 15);
    area.repaint();  // the layer leaves the moving array out once
    const long rebuilds = area.sceneLayer().rebuilds();
    int step = 0;
    for (auto _ : state) {
        sweet.setLeft(home - static_cast<scene::Twips>(15 * (++step % 2)));
        area.repaint();
    }
    state.counters["objects"] = area.lastPaintedObjects();
    state.counters["layer_rebuilds"] = static_cast<double>(area.sceneLayer().rebuilds() - rebuilds);
    sweet.setLeft(home);
    Fixture::settle();
}

// Keeps each run's time per iteration for the summary of goals.
class GoalReporter final : public benchmark::ConsoleReporter {
public:
    struct Result {
        std::string name;
        double microseconds;
        double paintsPerFrame;
        bool failed;
    };
    std::vector<Result> results;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const auto paints = r.counters.find("paints/frame");
            std::string name = r.benchmark_name();
            const std::string suffix = "/real_time";
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                name.resize(name.size() - suffix.size());
            }
            results.push_back(
                {name, r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit),
                 paints == r.counters.end() ? -1.0 : static_cast<double>(paints->second), r.error_occurred});
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Registers each benchmark at each size.
void registerBenchmarks()
{
    using Function = void (*)(benchmark::State&, Size);
    const std::pair<const char*, Function> kinds[] = {
        {"frame/", frame},
        {"bare_frame/", bareFrame},
        {"repaint/", fullRepaint},
        {"repaint_gliding/", fullRepaintGliding},
    };
    for (const auto& [prefix, function] : kinds) {
        for (const Size& s : kSizes) {
            benchmark::RegisterBenchmark((std::string(prefix) + s.name).c_str(), function, s)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
}

// The goal of the benchmark named `name`, or nullptr.
const Goal* goalOf(const std::string& name)
{
    for (const Goal& g : kGoals) {
        if (name == g.benchmark) return &g;
    }
    return nullptr;
}

// The figures of one run: a row of the table each, the frames also against
// the floor's frame of the same size, and their `name = value` lines.
void addResults(const GoalReporter& reporter, bench::Table& t)
{
    const std::string prefix =
        QGuiApplication::platformName() == QLatin1String("xcb") ? "desktop.x." : "desktop.offscreen.";
    // "frame/1024x687" to "frame_ms.1024x687".
    const auto figureName = [&prefix](const std::string& benchmarkName, const char* unit) {
        const std::size_t slash = benchmarkName.find('/');
        if (slash == std::string::npos) return prefix + benchmarkName + unit;
        return prefix + benchmarkName.substr(0, slash) + unit + "." + benchmarkName.substr(slash + 1);
    };
    const auto resultOf = [&reporter](const std::string& name) -> const GoalReporter::Result* {
        for (const GoalReporter::Result& r : reporter.results) {
            if (r.name == name && !r.failed) return &r;
        }
        return nullptr;
    };
    for (const GoalReporter::Result& r : reporter.results) {
        const std::string value = r.failed ? "failed" : bench::format("%.3f ms", r.microseconds / 1000);
        if (const Goal* goal = goalOf(r.name)) {
            t.add(r.name, value, goal->text, !r.failed && r.microseconds < goal->maxMicroseconds);
        } else {
            t.info(r.name, value);
        }
        if (!r.failed) bench::printFigure(figureName(r.name, "_ms"), r.microseconds / 1000);
        if (r.name.rfind("frame/", 0) == 0) {
            const GoalReporter::Result* floor = resultOf("bare_" + r.name);
            if (floor != nullptr && !r.failed) {
                const double over = r.microseconds / floor->microseconds;
                t.info(r.name + " over the floor's (bare_" + r.name + ")", bench::format("%.2f", over));
                bench::printFigure(figureName(r.name, "_over_floor"), over);
            }
        }
        if (r.paintsPerFrame >= 0 && r.paintsPerFrame != 1.0) {
            t.note(r.name +
                   bench::format(": %.3f repaints per frame (expected exactly 1)", r.paintsPerFrame));
        }
    }
}

// What each benchmark measures, under the table.
void addNotes(bench::Table& t)
{
    t.note(
        "frame: set one sweet's left and top along its glide, then one processEvents(AllEvents) pass that "
        "delivers the repaint of the old and new boxes (real time per frame)");
    t.note(
        "bare_frame: the floor, a bare widget of the window's size whose 80x50 box moves 6 px, then the "
        "same one pass (two fills a frame: what the toolkit's repaint and flush cost here)");
    t.note(
        "repaint: QWidget::repaint() of the whole picture area, painted and flushed at once, after a "
        "rest (the layer of what does not move holds every object)");
    t.note(
        "repaint_gliding: the same while sweet 0 moves by 1 twip between repaints (its array is "
        "painted over the layer)");
    t.note(
        "Google Benchmark's \"built as DEBUG\" warning is about Debian's build of that library; the code "
        "timed here is this project's own, built as its build type says (take figures from Release)");
}

// Runs the benchmarks on this platform; prints their table and figures.
int measure(int argc, char** argv)
{
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    const std::string platformNote = platform.rfind("offscreen:configfile", 0) == 0
                                         ? "offscreen platform given a 3840x2160 screen by a configfile"
                                         : "platform " + platform + ", 3840x2160 screen";
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    Fixture f;
    fixture = &f;
    registerBenchmarks();
    const bench::LoadAverage loadBefore = bench::loadAverage();
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bench::LoadAverage loadAfter = bench::loadAverage();

    bench::Table t("Animation frames and repaints (" + platformNote + ", load average " + loadBefore.text() +
                   " at the start, " + loadAfter.text() + " at the end)");
    addResults(reporter, t);
    addNotes(t);
    t.print();
    const std::string prefix =
        QGuiApplication::platformName() == QLatin1String("xcb") ? "desktop.x." : "desktop.offscreen.";
    bench::printFigure(prefix + "frame_load_1min.start", loadBefore.one);
    bench::printFigure(prefix + "frame_load_1min.end", loadAfter.one);
    bench::printFigureBlock();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const std::string config = writeScreenConfig();
        if (config.empty()) {
            std::fprintf(stderr, "cannot write the offscreen screen configuration\n");
            return 1;
        }
        const int status = *bench::runOnEachPlatform(argv, "offscreen:configfile=" + config, "3840x2160x24");
        std::remove(config.c_str());
        return status;
    }
    return measure(argc, argv);
}

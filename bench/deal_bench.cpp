// SPDX-License-Identifier: MIT
// Whole deals on the real window with the real clock: how long each takes
// against the sum of the frame delays it asked for, how late its frames end,
// and how much processor time it uses, the X server's included, against a
// bare widget's (the floor) measured in the same run, before and after the
// deals, with the load average at both ends.
//
// The program's QtPlatform sits behind a recording platform that forwards
// every call and notes each pause: its deadline (from the wake-up time of
// its event processing) and its start (the counter's first reading in the
// pause), hence the delay asked for, and the moment its last pass returned.
// Next is pressed by a zero-time timer as soon as it is enabled. The deals
// run in one window in the lesson's own order: Start, three-each, Re-deal,
// five-each, Re-deal, ... once per speed text.
//
//   deal_bench [--speeds 1,10] [--deals three,five] [--problem a,r,b,s] [--size WxH]
//
// --problem deals another problem (8,40,9,5 is the largest pile, 400
// sweets); its figures' names end with its tag (bench::problemTag).
// --size resizes the window first (the X server's screen must hold it); the
// floor's box is then a sweet's size at the window's scale, and every figure
// name ends in the size (desktop.x.cpu_over_floor.3840x2160).
//
// Without QT_QPA_PLATFORM it runs twice: offscreen, then on an X server
// ($DISPLAY, or an Xvfb it starts).
//
// Speed "1" takes about 12 s for both deals, speed "10" about 43 s.
#include <poll.h>
#include <sys/timerfd.h>

#include <QComboBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/picture_area.h"
#include "ui/qt_platform.h"

namespace {

constexpr double kRatioGoal = 1.005;
constexpr double kCpuGoal = 0.02;
// Program plus X server during a deal at "1", against the floor's.
constexpr double kOverFloorGoal = 1.2;
constexpr double kMeanLateGoalMs = 0.1;
constexpr double kWorstLateGoalMs = 1.0;

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One pause of a deal.
struct Frame {
    std::int32_t askedMs;  // deadline minus the pause's first reading
    double lateMs;         // end of its last pass minus the moment the counter reached the deadline
};

// Forwards every service to the program's platform and records each pause.
// A pause reads the counter at its start and before every pass, and passes
// its deadline to every pass; a new deadline starts a new pause (deadlines
// of successive pauses always differ: each lies beyond the last).
class RecordingPlatform final : public scene::Platform {
public:
    explicit RecordingPlatform(scene::Platform& inner) : inner_(inner) {}

    std::vector<Frame> frames;
    long passes = 0;
    long waits = 0;  // passes without a deadline (the wait for Next)

    void processEvents(std::optional<std::uint32_t> wakeAt) override
    {
        ++passes;
        if (!wakeAt) {
            closeFrame();
            ++waits;
        } else if (!open_ || *wakeAt != deadline_) {
            closeFrame();
            open_ = true;
            deadline_ = *wakeAt;
            asked_ = static_cast<std::int32_t>(*wakeAt - earlierRead_);
        }
        inner_.processEvents(wakeAt);
        lastReturnNs_ = steadyNanoseconds();
    }

    std::uint32_t tickCount() override
    {
        earlierRead_ = lastRead_;
        lastRead_ = inner_.tickCount();
        return lastRead_;
    }

    void randomize() override { inner_.randomize(); }
    float nextRandom() override { return inner_.nextRandom(); }
    [[noreturn]] void endProgram() override
    {
        inner_.endProgram();
        std::abort();  // the program's platform never returns from this
    }

    // Ends the pause under way, if any (the deal's last one has no successor).
    void closeFrame()
    {
        if (!open_) return;
        open_ = false;
        // The counter is the steady clock's milliseconds in 32 bits: find
        // the moment it read `deadline_` nearest to the last return.
        const std::int64_t returnMs = lastReturnNs_ / 1'000'000;
        const auto behind = static_cast<std::int32_t>(static_cast<std::uint32_t>(returnMs) - deadline_);
        const std::int64_t deadlineNs = (returnMs - behind) * 1'000'000;
        frames.push_back({asked_, static_cast<double>(lastReturnNs_ - deadlineNs) * 1e-6});
    }

    void reset()
    {
        closeFrame();
        frames.clear();
        passes = 0;
        waits = 0;
    }

private:
    scene::Platform& inner_;
    std::uint32_t lastRead_ = 0;
    std::uint32_t earlierRead_ = 0;
    bool open_ = false;
    std::uint32_t deadline_ = 0;
    std::int32_t asked_ = 0;
    std::int64_t lastReturnNs_ = 0;
};

struct DealFigures {
    std::string name;
    std::string speed;
    std::size_t frames = 0;
    double idealSeconds = 0;
    double wallSeconds = 0;
    double nextWaitSeconds = 0;
    double cpuSeconds = 0;
    double serverCpuSeconds = 0;  // the X server's, 0 without one
    double floorCpuSeconds = 0;   // the floor's over the same wall time (program and X server)
    double meanLateMs = 0;
    double worstLateMs = 0;
    long passes = 0;
    long paints = 0;
};

struct Bench {
    ui::QtPlatform real;
    RecordingPlatform platform{real};
    lesson::Lesson lesson{platform};
    std::unique_ptr<ui::MainWindow> window;
    bench::PressWhenEnabled* next = nullptr;
    bench::PaintCounter* paints = nullptr;
    pid_t server = -1;  // the X server's process, when there is one here

    Bench()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) server = bench::xServerPid();
        window = bench::openWindow(lesson, platform);
        next = new bench::PressWhenEnabled(button(lesson.scene.command6));
        paints = new bench::PaintCounter(&window->pictureArea());
    }

    QAbstractButton* button(const scene::Object& o) const
    {
        return qobject_cast<QAbstractButton*>(window->widgetFor(o));
    }

    void click(const scene::Object& o) const { button(o)->click(); }

    void setSpeed(const std::string& text)
    {
        auto* box = qobject_cast<QComboBox*>(window->widgetFor(lesson.scene.combo1));
        box->setEditText(QString::fromStdString(text));
        if (lesson.scene.combo1.text() != text) {
            std::fprintf(stderr, "the speed box did not take \"%s\"\n", text.c_str());
            std::exit(1);
        }
    }

    DealFigures deal(const std::string& name, const scene::Object& command, const std::string& speed)
    {
        setSpeed(speed);
        // Let every repaint of the previous step land before the clock starts.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
        platform.reset();
        const long paintsBefore = paints->paints;
        const double waitedBefore = next->waitedSeconds;
        const double server0 = serverSeconds();
        const double cpu0 = bench::cpuSeconds();
        const double t0 = bench::monotonicSeconds();
        click(command);  // the whole deal runs inside its Click
        const double t1 = bench::monotonicSeconds();
        const double cpu1 = bench::cpuSeconds();
        const double server1 = serverSeconds();
        platform.closeFrame();

        DealFigures f;
        f.name = name;
        f.speed = speed;
        f.frames = platform.frames.size();
        f.wallSeconds = t1 - t0;
        f.cpuSeconds = cpu1 - cpu0;
        f.serverCpuSeconds = server1 - server0;
        f.nextWaitSeconds = next->waitedSeconds - waitedBefore;
        f.passes = platform.passes;
        f.paints = paints->paints - paintsBefore;
        double late = 0;
        for (const Frame& fr : platform.frames) {
            f.idealSeconds += fr.askedMs * 1e-3;
            late += fr.lateMs;
            f.worstLateMs = std::max(f.worstLateMs, fr.lateMs);
        }
        f.meanLateMs = f.frames == 0 ? 0 : late / static_cast<double>(f.frames);
        return f;
    }

    double serverSeconds() const { return server < 0 ? 0 : std::max(0.0, bench::processCpuSeconds(server)); }

    // Resizes the window and waits until it has that size and has painted.
    bool resizeTo(QSize size)
    {
        window->resize(size);
        for (int i = 0; i < 200 && window->size() != size; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
        return window->size() == size;
    }
};

// Processor seconds per wall second of this program and of the X server.
struct CpuShare {
    double program = -1;
    double server = 0;
    double both() const { return program + server; }
};

// The floor: a bare widget of the window's size moving a box of a sweet's
// size every 10 ms for three seconds (a precise Qt timer).
CpuShare bareRepaintCpuPerWall(QSize size, const Bench& b)
{
    bench::BareWidget w(b.window->viewport().scale());
    w.resize(size);
    w.show();
    if (!bench::waitUntilShownAndPainted(w)) return {};
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &w, [&w] { w.step(); });
    const double server0 = b.serverSeconds();
    const double cpu0 = bench::cpuSeconds();
    const double t0 = bench::monotonicSeconds();
    tick.start(10);
    while (bench::monotonicSeconds() - t0 < 3) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double wall = bench::monotonicSeconds() - t0;
    const double cpu = bench::cpuSeconds() - cpu0;
    return {cpu / wall, (b.serverSeconds() - server0) / wall};
}

// For scale: how late this machine's kernel wakes a thread from a timerfd
// armed to an absolute deadline (200 waits of 10 ms, no toolkit), in ms:
// mean and worst.
struct Lateness {
    double mean = -1;
    double worst = -1;
};

Lateness kernelWakeLatencyMs()
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (fd < 0) return {};
    double sum = 0, worst = 0;
    constexpr int kWaits = 200;
    for (int i = 0; i < kWaits; ++i) {
        const std::int64_t deadline = (steadyNanoseconds() / 1'000'000 + 10) * 1'000'000;
        itimerspec expiry{};
        expiry.it_value.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
        expiry.it_value.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
        timerfd_settime(fd, TFD_TIMER_ABSTIME, &expiry, nullptr);
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, -1);
        std::uint64_t expiries = 0;
        [[maybe_unused]] const ssize_t n = read(fd, &expiries, sizeof expiries);
        const double late = static_cast<double>(steadyNanoseconds() - deadline) * 1e-6;
        sum += late;
        worst = std::max(worst, late);
    }
    close(fd);
    return {sum / kWaits, worst};
}

std::vector<std::string> splitList(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= s.size()) {
        const std::size_t comma = std::min(s.find(',', at), s.size());
        if (comma > at) out.push_back(s.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

struct Options {
    std::vector<std::string> speeds{"1", "10"};
    std::vector<std::string> deals{"three", "five"};
    scene::Problem problem = scene::kDesignedProblem;
    QSize size;  // empty: the window as it opens
    // What every figure name ends with: the problem's tag, then "" or ".3840x2160".
    std::string suffix() const
    {
        return bench::problemTag(problem) +
               (size.isEmpty() ? "" : bench::format(".%dx%d", size.width(), size.height()));
    }
};

// The command line's options; nullopt (after a usage line) when it has
// anything else.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    bool good = true;
    for (int i = 1; i < argc && good; ++i) {
        const std::string a = argv[i];
        if (a == "--speeds" && i + 1 < argc)
            o.speeds = splitList(argv[++i]);
        else if (a == "--deals" && i + 1 < argc)
            o.deals = splitList(argv[++i]);
        else if (a == "--problem" && i + 1 < argc) {
            const std::optional<scene::Problem> p = bench::problemArgument(argv[++i]);
            good = p.has_value();
            if (p) o.problem = *p;
        } else if (a == "--size" && i + 1 < argc) {
            int w = 0, h = 0;
            good = std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
            o.size = QSize(w, h);
        } else
            good = false;
    }
    for (const std::string& d : o.deals) {
        if (good && d != "three" && d != "five") {
            std::fprintf(stderr, "unknown deal \"%s\" (three or five)\n", d.c_str());
            good = false;
        }
    }
    if (!good) {
        std::fprintf(stderr,
                     "usage: %s [--speeds 1,10] [--deals three,five] [--problem a,r,b,s] [--size WxH]\n",
                     argv[0]);
    }
    return good ? std::optional<Options>(o) : std::nullopt;
}

// Every deal of a run, and the floor before the first and after each.
struct Run {
    std::vector<DealFigures> results;
    std::vector<CpuShare> floors;
};

// The deals in the lesson's order, once per speed; a deal is set against the
// two floors beside it, since the load of a shared machine drifts.
Run runDeals(Bench& b, const Options& o)
{
    scene::Scene& s = b.lesson.scene;
    Run run;
    run.floors.push_back(bareRepaintCpuPerWall(b.window->size(), b));
    b.click(s.command1);  // Start
    for (const std::string& speed : o.speeds) {
        for (const std::string& d : o.deals) {
            const bool three = d == "three";
            std::printf("dealing %s each at speed \"%s\" ...\n", three ? "three" : "five", speed.c_str());
            std::fflush(stdout);
            DealFigures f =
                b.deal(three ? "three-each" : "five-each", three ? s.command3 : s.command4, speed);
            b.click(s.command1);  // Re-deal, for the next one
            run.floors.push_back(bareRepaintCpuPerWall(b.window->size(), b));
            const std::size_t n = run.floors.size();
            f.floorCpuSeconds = f.wallSeconds * (run.floors[n - 2].both() + run.floors[n - 1].both()) / 2;
            run.results.push_back(f);
        }
    }
    return run;
}

// A table's rows for each deal.
void addDealRows(bench::Table& t, const std::vector<DealFigures>& results, bool onX)
{
    for (const DealFigures& f : results) {
        const std::string head = f.name + " at \"" + f.speed + "\": ";
        const double ratio = f.wallSeconds / f.idealSeconds;
        t.info(head + "frames, passes, repaints",
               bench::format("%zu, %ld, %ld", f.frames, f.passes, f.paints));
        t.info(head + "wall / sum of asked delays",
               bench::format("%.3f s / %.3f s", f.wallSeconds, f.idealSeconds));
        t.add(head + "ratio", bench::format("%.4f", ratio), "<= 1.005", ratio <= kRatioGoal);
        t.add(head + "frame end after its deadline, mean", bench::format("%.3f ms", f.meanLateMs),
              "<= 0.1 ms", f.meanLateMs <= kMeanLateGoalMs);
        t.add(head + "frame end after its deadline, worst", bench::format("%.3f ms", f.worstLateMs),
              "<= 1 ms", f.worstLateMs <= kWorstLateGoalMs);
        if (f.nextWaitSeconds > 0)
            t.info(head + "wait for Next (in wall)", bench::format("%.2f ms", f.nextWaitSeconds * 1e3));
        const double cpu = f.cpuSeconds / f.wallSeconds;
        if (onX) {
            t.info(head + "CPU s per wall s, program / X server",
                   bench::format("%.4f / %.4f", cpu, f.serverCpuSeconds / f.wallSeconds));
        } else {
            t.info(head + "CPU s per wall s", bench::format("%.4f", cpu));
        }
    }
}

// The deals at `speed` together: their sums, the worst ratio and the mean
// lateness over all their frames.
struct SpeedSum {
    DealFigures sum;
    double worstRatio = 0;
    double meanLateMs = 0;
};
SpeedSum sumAt(const std::vector<DealFigures>& results, const std::string& speed)
{
    SpeedSum out;
    DealFigures& sum = out.sum;
    double late = 0;
    for (const DealFigures& f : results) {
        if (f.speed != speed) continue;
        sum.frames += f.frames;
        sum.wallSeconds += f.wallSeconds;
        sum.cpuSeconds += f.cpuSeconds;
        sum.serverCpuSeconds += f.serverCpuSeconds;
        sum.floorCpuSeconds += f.floorCpuSeconds;
        sum.passes += f.passes;
        sum.worstLateMs = std::max(sum.worstLateMs, f.worstLateMs);
        late += f.meanLateMs * static_cast<double>(f.frames);
        out.worstRatio = std::max(out.worstRatio, f.wallSeconds / f.idealSeconds);
    }
    if (sum.frames > 0) out.meanLateMs = late / static_cast<double>(sum.frames);
    return out;
}

// Per speed, over its deals: rows of the table and the figures a script reads.
void addSpeedFigures(bench::Table& t, const Run& run, const Options& o, bool onX)
{
    const std::string prefix = onX ? "desktop.x." : "desktop.offscreen.";
    for (const std::string& speed : o.speeds) {
        const SpeedSum total = sumAt(run.results, speed);
        const DealFigures& sum = total.sum;
        if (sum.frames == 0) continue;
        const std::string head = "all deals at \"" + speed + "\": ";
        const std::string suffix = (speed == "1" ? "" : ".speed_" + speed) + o.suffix();
        const auto name = [&prefix, &suffix](const char* figure) {
            std::string n = prefix;
            n += figure;
            n += suffix;
            return n;
        };
        const double program = sum.cpuSeconds / sum.wallSeconds;
        const double server = sum.serverCpuSeconds / sum.wallSeconds;
        const double overFloor = (sum.cpuSeconds + sum.serverCpuSeconds) / sum.floorCpuSeconds;
        if (onX) {
            t.info(head + "CPU s per wall s, program + X server",
                   bench::format("%.4f + %.4f = %.4f", program, server, program + server));
        }
        if (speed == "1") {
            t.add(head + "CPU over the floor's (bare widget, same run)", bench::format("%.2f", overFloor),
                  "<= 1.2", overFloor <= kOverFloorGoal);
        } else {
            t.info(head + "CPU over the floor's (bare widget, same run)", bench::format("%.2f", overFloor));
            t.add(head + "CPU s per wall s, program", bench::format("%.4f", program), "<= 0.02",
                  program <= kCpuGoal);
        }
        bench::printFigure(name("ratio"), total.worstRatio);
        bench::printFigure(name("cpu_s_per_s"), program + server);
        if (onX) {
            bench::printFigure(name("program_s_per_s"), program);
            bench::printFigure(name("server_s_per_s"), server);
        }
        bench::printFigure(name("cpu_over_floor"), overFloor);
        bench::printFigure(name("mean_late_ms"), total.meanLateMs);
        bench::printFigure(name("worst_late_ms"), sum.worstLateMs);
        bench::printFigure(name("passes_per_frame"),
                           static_cast<double>(sum.passes) / static_cast<double>(sum.frames));
    }
}

// The floor's row: its mean over every run, and its range.
void addFloor(bench::Table& t, const std::vector<CpuShare>& floors, bool onX, const std::string& suffix)
{
    CpuShare floor{0, 0};
    double lowest = floors.front().both(), highest = lowest;
    for (const CpuShare& f : floors) {
        floor.program += f.program / static_cast<double>(floors.size());
        floor.server += f.server / static_cast<double>(floors.size());
        lowest = std::min(lowest, f.both());
        highest = std::max(highest, f.both());
    }
    const std::string floorText =
        onX ? bench::format("%.4f + %.4f = %.4f (%zu runs, %.4f to %.4f)", floor.program, floor.server,
                            floor.both(), floors.size(), lowest, highest)
            : bench::format("%.4f (%zu runs, %.4f to %.4f)", floor.program, floors.size(), lowest, highest);
    t.info(
        std::string("floor: a bare widget repainting a moving box of a sweet's size every 10 ms, CPU s per "
                    "wall s") +
            (onX ? ", program + X server" : ""),
        floorText);
    bench::printFigure(std::string(onX ? "desktop.x." : "desktop.offscreen.") + "floor_s_per_s" + suffix,
                       floor.both());
}

// How each figure is measured, under the table.
void addNotes(bench::Table& t)
{
    t.note("wall: steady clock around the Click of the deal's button (the whole deal runs inside it)");
    t.note("asked delays: per pause, its deadline minus its first reading of the tick counter");
    t.note(
        "CPU: getrusage(RUSAGE_SELF) user + system over the same span, painting included; the X server's "
        "from its threads' /proc/<pid>/task/*/schedstat (the server found as the peer of its socket)");
    t.note(
        "floor: 3 s before the first deal and after each, in this process; a deal's CPU is set against the "
        "mean of the two beside it");
    t.note(
        "lateness below 1 ms costs nothing overall: the next pause's first reading still falls in its "
        "predecessor's deadline millisecond, so deadlines chain on the millisecond grid; each frame that "
        "ends 1 ms or more late adds that much to the wall time");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) return 2;
    if (const std::optional<int> status = bench::runOnEachPlatform(argv)) return *status;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Bench b;
    b.lesson.setProblem(options->problem);
    if (!options->size.isEmpty() && !b.resizeTo(options->size)) {
        std::fprintf(stderr, "the window could not take the size %dx%d\n", options->size.width(),
                     options->size.height());
        return 1;
    }

    const bench::LoadAverage loadBefore = bench::loadAverage();
    const Run run = runDeals(b, *options);
    const bench::LoadAverage loadAfter = bench::loadAverage();
    const Lateness kernelLate = kernelWakeLatencyMs();
    const bool onX = b.server >= 0;

    bench::Table t("Whole deals of " + scene::formatProblem(options->problem) + " (" +
                   std::to_string(b.lesson.scene.parts().sweets) +
                   " sweets) on the real window and clock (platform " +
                   QGuiApplication::platformName().toStdString() + ", load average " + loadBefore.text() +
                   " at the start, " + loadAfter.text() + " at the end)");
    addDealRows(t, run.results, onX);
    addSpeedFigures(t, run, *options, onX);
    addFloor(t, run.floors, onX, options->suffix());
    t.info("for scale: lateness of a bare timerfd wake-up on this machine (kernel alone)",
           bench::format("mean %.3f ms, worst %.3f ms", kernelLate.mean, kernelLate.worst));
    const std::string prefix = onX ? "desktop.x." : "desktop.offscreen.";
    const std::string suffix = options->suffix();
    bench::printFigure(prefix + "kernel_late_ms.mean" + suffix, kernelLate.mean);
    bench::printFigure(prefix + "kernel_late_ms.worst" + suffix, kernelLate.worst);
    bench::printFigure(prefix + "load_1min.start" + suffix, loadBefore.one);
    bench::printFigure(prefix + "load_1min.end" + suffix, loadAfter.one);
    // What the program holds at this size, and the rasters that grow with it:
    // the window's backing store and, over the picture area's interior, the
    // layer of what does not move and the ink's raster (4 bytes a pixel each).
    const QSize window = b.window->size() * b.window->devicePixelRatioF();
    const QSize interior = b.window->pictureArea().interiorRect().size() * b.window->devicePixelRatioF();
    const double rasters =
        (static_cast<double>(window.width()) * window.height() + 2.0 * interior.width() * interior.height()) *
        4 / (1 << 20);
    t.info("resident memory after the deals", bench::format("%.1f MiB", bench::mib(bench::residentKiB())));
    t.info("of which rasters of the window's size: backing store, layer, ink",
           bench::format("%.1f MiB", rasters));
    bench::printFigure(prefix + "rss_mib" + suffix, bench::mib(bench::residentKiB()));
    bench::printFigure(prefix + "raster_mib" + suffix, rasters);
    addNotes(t);
    t.print();
    bench::printFigureBlock();
    std::_Exit(0);
}

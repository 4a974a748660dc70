// SPDX-License-Identifier: MIT
// Helpers shared by the benchmark programs: clocks, resident memory and
// processor time from /proc and getrusage (also of the X server), the load
// average (figures.h, with the closing block of `name = value` lines a
// script reads), the window brought up as the program brings it up, a
// teacher who presses Next as soon as it is offered, and a printed table of
// figures with their goals.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "figures.h"
#include "lesson/lesson.h"
#include "scene/platform.h"
#include "scene/problem.h"
#include "ui/main_window.h"

namespace bench {

// --- clocks -----------------------------------------------------------------

inline double clockSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CLOCK_MONOTONIC: one clock for every process of the machine, so a parent
// and its child can compare readings.
inline double monotonicSeconds()
{
    return clockSeconds(CLOCK_MONOTONIC);
}

// Seconds since this process was created, from /proc/self/stat field 22
// (start time in clock ticks after boot) against CLOCK_BOOTTIME. The kernel
// keeps the start time in whole ticks (10 ms at the usual 100 Hz); returns a
// negative number when /proc cannot be read.
inline double secondsSinceProcessStart()
{
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name (field 2) is in parentheses and may hold spaces.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 3 is the first after the name; field 22 is the 20th from there.
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return -1;
    }
    const double ticks = std::strtod(field.c_str(), nullptr);
    return clockSeconds(CLOCK_BOOTTIME) - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// --- memory and processor time ----------------------------------------------

// A "VmRSS:"-style line of /proc/<pid>/status in KiB; -1 when missing.
inline long statusKiB(const std::string& key, const std::string& pid = "self")
{
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}
inline long residentKiB(const std::string& pid = "self")
{
    return statusKiB("VmRSS:", pid);
}
inline long peakResidentKiB(const std::string& pid = "self")
{
    return statusKiB("VmHWM:", pid);
}

inline double mib(long kib)
{
    return static_cast<double>(kib) / 1024.0;
}

// User plus system processor time of this process, seconds.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor time of process `pid`, all its threads, in seconds: the sum of
// the first field (nanoseconds spent on a processor) of each thread's
// /proc/<pid>/task/<tid>/schedstat, exact where the tick-based figures of
// /proc/<pid>/stat would round a light process to nothing. Negative when
// the process cannot be read.
inline double processCpuSeconds(pid_t pid)
{
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    double sum = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) {
            sum += ns * 1e-9;
            any = true;
        }
    }
    return any ? sum : -1;
}

// The process id of the X server that $DISPLAY names, when it is on this
// machine: the peer of a connection to its Unix socket. -1 otherwise.
inline pid_t xServerPid()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) return -1;
    const std::string d = display;
    const std::size_t colon = d.rfind(':');
    if (colon == std::string::npos || (colon != 0 && d.compare(0, colon, "unix") != 0)) return -1;
    const int number = std::atoi(d.c_str() + colon + 1);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return -1;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    pid_t pid = -1;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
        pid = peer.pid;
    close(fd);
    return pid;
}

// --- the window -------------------------------------------------------------

// The offscreen platform unless the environment names one (or a display is
// there to use): benchmarks run on a machine without a screen.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// Runs this program again with QT_QPA_PLATFORM set to `platform` and waits
// for it; returns its exit status (1 if it could not start or was killed).
inline int runSelfOn(char** argv, const std::string& platform)
{
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// An Xvfb of our own, started by startXvfb().
struct Xvfb {
    pid_t pid = 0;         // its process, 0 when it did not start
    bool missing = false;  // Xvfb could not be run at all
};

// Starts an Xvfb with screen `screen` ("1920x1080x24") and points $DISPLAY
// at it once it accepts clients.
inline Xvfb startXvfb(const char* screen)
{
    // Xvfb writes its display number to the pipe once it accepts clients.
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string fd = std::to_string(fds[1]);
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                          screen, "-nolisten",  "tcp",      nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        close(fds[0]);
        close(fds[1]);
        return {0, true};
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (n <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return {};
    }
    std::string display(1, ':');
    display += std::to_string(std::atoi(number));
    setenv("DISPLAY", display.c_str(), 1);
    return {pid, false};
}

// Runs this program twice, on `offscreen` (a QT_QPA_PLATFORM value) and on
// an X server, when the environment names no platform: on $DISPLAY if there
// is one, else on an Xvfb of its own (screen `xvfbScreen`) that it ends
// afterwards. Returns the exit status for main to return, or nullopt in a
// run that is to measure (QT_QPA_PLATFORM set).
inline std::optional<int> runOnEachPlatform(char** argv, const std::string& offscreen = "offscreen",
                                            const char* xvfbScreen = "1920x1080x24")
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return std::nullopt;
    // Each run adds its figures here; they are printed as one block on return.
    const CollectedFigures figures;
    int failed = runSelfOn(argv, offscreen);
    Xvfb xvfb;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        xvfb = startXvfb(xvfbScreen);
        if (xvfb.pid == 0) {
            if (xvfb.missing)
                std::fprintf(stderr, "Xvfb could not be started: the X server run is left out\n");
            return xvfb.missing ? failed : 1;
        }
    }
    failed |= runSelfOn(argv, "xcb");
    if (xvfb.pid != 0) {
        kill(xvfb.pid, SIGTERM);
        waitpid(xvfb.pid, nullptr, 0);
    }
    return failed;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    long paints = 0;
    long long paintedPixels = 0;  // sum of the painted rectangles' areas

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            paintedPixels += static_cast<long long>(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The floor of a repaint on this platform: a bare widget that repaints a
// box of a sweet's size (75 x 50 at the design size, times `scale`) moving
// 6 px times `scale` a step, and paints nothing but two fills.
class BareWidget final : public QWidget {
public:
    explicit BareWidget(double scale = 1.0)
        : box_(std::max(1, static_cast<int>(std::lround(75 * scale))),
               std::max(1, static_cast<int>(std::lround(50 * scale)))),
          stride_(std::max(1, static_cast<int>(std::lround(6 * scale)))),
          span_(std::max(1, static_cast<int>(std::lround(800 * scale))))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Moves the box one step: repaints where it was and where it is.
    void step()
    {
        update(dirty());
        x_ = (x_ + stride_) % span_;
        update(dirty());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        p.fillRect(QRect(QPoint(x_, top()), box_), Qt::red);
    }

private:
    int top() const { return box_.height() * 2; }
    QRect dirty() const { return QRect(x_, top(), box_.width() + stride_, box_.height()); }

    QSize box_;
    int stride_;
    int span_;
    int x_ = 0;
};

// Processes events until the window is exposed and has painted once (the
// pass that delivered the paint has returned, so it is on the backing store).
// Returns false if that takes longer than `timeoutSeconds`.
inline bool waitUntilShownAndPainted(QWidget& window, double timeoutSeconds = 10)
{
    PaintCounter counter(&window);
    const double give = monotonicSeconds() + timeoutSeconds;
    // Wakes the blocking wait now and then so that the timeout is seen.
    QTimer tick;
    tick.start(50);
    for (;;) {
        const QWindow* handle = window.windowHandle();
        if (handle != nullptr && handle->isExposed() && counter.paints > 0) return true;
        if (monotonicSeconds() > give) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The window for `lesson`, brought up as the program brings it up (build,
// Load, sync, show) and painted once. A window that never shows ends the
// benchmark with status 1.
inline std::unique_ptr<ui::MainWindow> openWindow(lesson::Lesson& lesson, scene::Platform& platform)
{
    auto window = std::make_unique<ui::MainWindow>(lesson, platform);
    lesson.load();
    window->syncAll();
    window->show();
    if (!waitUntilShownAndPainted(*window)) {
        std::fprintf(stderr, "the window was never shown\n");
        std::exit(1);
    }
    return window;
}

// Presses a button as a quick teacher would: as soon as it becomes enabled,
// by a zero-time timer, so that the press arrives through the event loop.
class PressWhenEnabled final : public QObject {
public:
    explicit PressWhenEnabled(QAbstractButton* button) : QObject(button), button_(button)
    {
        button->installEventFilter(this);
    }
    long presses = 0;
    // Seconds from enabling to the press, summed over every press.
    double waitedSeconds = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && button_->isEnabled()) {
            const double enabledAt = monotonicSeconds();
            QTimer::singleShot(0, this, [this, enabledAt] {
                if (!button_->isEnabled()) return;
                ++presses;
                waitedSeconds += monotonicSeconds() - enabledAt;
                button_->click();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
};

// --- output -----------------------------------------------------------------

// A printed table: figure, value, goal and whether the goal is met.
class Table {
public:
    explicit Table(std::string title) : title_(std::move(title)) {}

    // A figure with a goal; `met` says whether it meets it.
    void add(std::string figure, std::string value, std::string goal, bool met)
    {
        rows_.push_back({std::move(figure), std::move(value), std::move(goal), met ? "yes" : "NO"});
    }
    // A figure shown for information, without a goal.
    void info(std::string figure, std::string value)
    {
        rows_.push_back({std::move(figure), std::move(value), "", ""});
    }
    void note(std::string line) { notes_.push_back(std::move(line)); }

    void print() const
    {
        std::size_t w0 = 6, w1 = 5, w2 = 4;
        for (const Row& r : rows_) {
            w0 = std::max(w0, r.figure.size());
            w1 = std::max(w1, r.value.size());
            w2 = std::max(w2, r.goal.size());
        }
        std::printf("\n%s\n", title_.c_str());
        std::printf("  %-*s  %*s  %-*s  %s\n", static_cast<int>(w0), "figure", static_cast<int>(w1), "value",
                    static_cast<int>(w2), "goal", "met");
        for (const Row& r : rows_) {
            std::printf("  %-*s  %*s  %-*s  %s\n", static_cast<int>(w0), r.figure.c_str(),
                        static_cast<int>(w1), r.value.c_str(), static_cast<int>(w2), r.goal.c_str(),
                        r.met.c_str());
        }
        for (const std::string& n : notes_) std::printf("  * %s\n", n.c_str());
        std::fflush(stdout);
    }

private:
    struct Row {
        std::string figure, value, goal, met;
    };
    std::string title_;
    std::vector<Row> rows_;
    std::vector<std::string> notes_;
};

// printf into a std::string.
template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

// The problem of a benchmark's `--problem a,r,b,s`, or nullopt (after a
// line on stderr) when the lesson could not draw it.
inline std::optional<scene::Problem> problemArgument(const char* text)
{
    const std::optional<scene::Problem> p = scene::parseProblem(text);
    if (!p || scene::checkProblem(*p)) {
        std::fprintf(stderr, "--problem %s: not a problem the lesson draws\n", text);
        return std::nullopt;
    }
    return p;
}

// ".problem_8_40_9_5" after a figure's name for a run with another problem;
// "" for the designed one.
inline std::string problemTag(const scene::Problem& p)
{
    if (p == scene::kDesignedProblem) return "";
    return ".problem_" + std::to_string(p.a) + "_" + std::to_string(p.r) + "_" + std::to_string(p.b) + "_" +
           std::to_string(p.s);
}

}  // namespace bench

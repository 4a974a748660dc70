// SPDX-License-Identifier: MIT
// Start-up time and resident memory of the program's window.
//
// The window is brought up exactly as the program's main does it
// (QApplication, QtPlatform, Lesson, MainWindow, load, syncAll, show), and
// the clock stops once the window is exposed and its first paint has been
// delivered. Each start-up runs in a fresh process: this program starts
// itself again with --child several times and reports the median and the
// worst. Three clocks are read:
//   spawn -> shown   the parent's CLOCK_MONOTONIC before posix_spawn against
//                    the child's reading when shown (exec, dynamic loading
//                    of Qt and static initialisation included);
//   process -> shown the child's own start time from /proc/self/stat
//                    (whole 10 ms clock ticks) against CLOCK_BOOTTIME;
//   main -> shown    from the first line of main.
// Then the real program is started a few times and its resident memory read
// once it has settled (no change for a while: the window is up and idle).
//
//   startup_bench [--runs N] [--app PATH] [--app-runs N] [--once]
//
// --once brings the window up in this process and prints its own steps.
// The output ends with the figures as `name = value` lines (bench/figures.h).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

// One executable plays two roles, chosen in main: a child that brings the window up and writes its
// readings to stdout as tab-separated lines, and a parent that spawns such children one after
// another and summarises them. Readings travel from startWindow through printForParent into a
// pipe, and parseChild rebuilds them before printChildren turns them into medians and worst
// values. The text format is therefore a contract between the writer and the parser, and both must
// change together. The real program cannot report on itself, so runApp polls its resident memory
// from outside.
extern char** environ;

namespace {

// Both goals are strict upper limits. The tables spell them out again as literal text such as "<
// 300 ms", so a new value has to be entered there too.
constexpr double kStartGoalMs = 300;
constexpr double kMemoryGoalMiB = 80;

struct Step {
    std::string name;
    // Cumulative, not the length of the step: the printing code subtracts the previous step's
    // value to get a duration.
    double sinceMain;  // seconds
};

// One start-up, measured inside the process that does it.
struct StartUp {
    // Kept in the order the steps happened. The last entry is the moment after the wait for the
    // window, which is why the printers take back() as the time from main to shown.
    std::vector<Step> steps;
    double processToMain = -1;   // seconds
    double processToShown = -1;  // seconds
    // An absolute reading, unlike the other times. CLOCK_MONOTONIC is shared by all processes of
    // the machine, so the parent can subtract its own earlier reading from this one.
    double shownMonotonic = 0;   // CLOCK_MONOTONIC when shown
    long residentKiB = -1;
    long peakKiB = -1;
    std::string platformName;
    bool shown = false;
};

// All figures are taken while the window still exists; the locals are destroyed on return, after
// the last reading. QApplication keeps the reference to argc, so the caller's variable must
// outlive this call.
StartUp startWindow(int& argc, char** argv, double mainMonotonic, double processToMain)
{
    StartUp r;
    r.processToMain = processToMain;
    const auto mark = [&r, mainMonotonic](const char* name) {
        r.steps.push_back({name, bench::monotonicSeconds() - mainMonotonic});
    };
    // Qt chooses its platform plugin while QApplication is being constructed, so the preference
    // has to be set before that.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ichiji"));
    QApplication::setDesktopFileName(QStringLiteral("ichiji"));
    mark("QApplication");
    // The order of these locals matters: the lesson is built on the platform and the window on
    // both, and destruction runs in reverse, so nothing is destroyed before its users.
    ui::QtPlatform platform;
    mark("QtPlatform");
    lesson::Lesson lesson(platform);
    mark("Lesson");
    ui::MainWindow window(lesson, platform);
    mark("MainWindow");
    lesson.load();
    mark("lesson.load()");
    window.syncAll();
    mark("syncAll()");
    window.show();
    mark("show()");
    r.shown = bench::waitUntilShownAndPainted(window);
    // Read directly after the wait, before the start-time query and the last mark, so that their
    // cost does not enter the spawn figure. It is filled in even when the wait failed, so `shown`
    // must be checked before the times are used.
    r.shownMonotonic = bench::monotonicSeconds();
    r.processToShown = bench::secondsSinceProcessStart();
    mark("exposed and painted");
    r.residentKiB = bench::residentKiB();
    r.peakKiB = bench::peakResidentKiB();
    r.platformName = QGuiApplication::platformName().toStdString();
    return r;
}

// The child's report, one "key value" per line, read back by the parent.
void printForParent(const StartUp& r)
{
    // Step names contain spaces, so a tab separates the name from the value. A step name must not
    // contain a tab or a newline itself.
    for (const Step& s : r.steps) std::printf("step %s\t%.9f\n", s.name.c_str(), s.sinceMain);
    std::printf("processToMain\t%.9f\nprocessToShown\t%.9f\nshownMonotonic\t%.9f\n", r.processToMain,
                r.processToShown, r.shownMonotonic);
    std::printf("residentKiB\t%ld\npeakKiB\t%ld\nplatform\t%s\nshown\t%d\n", r.residentKiB, r.peakKiB,
                r.platformName.c_str(), r.shown ? 1 : 0);
}

// Splits each line at its first tab. For example "step show()\t0.120000000" gives the key "step
// show()" and the number 0.12, stored as the step "show()". Unknown keys are ignored, and a
// missing key leaves the default in place.
std::optional<StartUp> parseChild(const std::string& text)
{
    StartUp r;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline is still parsed; `at` then moves past the end and stops
        // the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        // Lines without a tab are not part of the report, so stray output on stdout does not spoil
        // it.
        if (tab == std::string::npos) continue;
        const std::string key = line.substr(0, tab);
        const std::string value = line.substr(tab + 1);
        const double number = std::strtod(value.c_str(), nullptr);
        // rfind with position 0 tests for the prefix only; the 5 below is the length of "step ".
        if (key.rfind("step ", 0) == 0)
            r.steps.push_back({key.substr(5), number});
        else if (key == "processToMain")
            r.processToMain = number;
        else if (key == "processToShown")
            r.processToShown = number;
        else if (key == "shownMonotonic")
            r.shownMonotonic = number;
        else if (key == "residentKiB")
            r.residentKiB = static_cast<long>(number);
        else if (key == "peakKiB")
            r.peakKiB = static_cast<long>(number);
        else if (key == "platform")
            r.platformName = value;
        else if (key == "shown")
            r.shown = number != 0;
    }
    // A report without steps counts as no report. printChildren relies on this when it calls
    // back() on the steps.
    if (r.steps.empty()) return std::nullopt;
    return r;
}

// Takes a copy because sorting reorders it. With 40, 10, 30, 20 the sorted values are 10, 20, 30,
// 40 and n is 4, so the result is (20 + 30) / 2 = 25.
double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
// The worst is the largest value, since both times and memory are better when smaller.
double worst(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Starts `path` with `args`; its stdout goes to `stdoutFd` (or /dev/null when
// -1), its stderr to /dev/null. Returns the pid, or -1.
pid_t spawn(const std::string& path, const std::vector<std::string>& args, int stdoutFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // posix_spawn wants non-const pointers but does not write through them. They borrow from
    // `path` and `args`, which stay alive until the call is over.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno, and the pid is unspecified on
    // failure, so the result code decides.
    return rc == 0 ? pid : -1;
}

struct ChildRun {
    StartUp startUp;
    double spawnToShown = 0;  // seconds
};

std::optional<ChildRun> runChild(const std::string& self)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    // Taken after the pipe is made, so that only the spawn and the child's own work are counted.
    const double before = bench::monotonicSeconds();
    const pid_t pid = spawn(self, {"--child"}, pipeFds[1]);
    // The parent must drop its write end: while any copy is open, read would never report end of
    // file and the loop below would hang.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    // Drained before waitpid, so a child with more output than the pipe holds cannot block on
    // writing while the parent waits for its exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::optional<StartUp> parsed = parseChild(out);
    // The child's `shown` line decides success; its exit status is collected but not examined.
    if (!parsed || !parsed->shown) return std::nullopt;
    return ChildRun{*parsed, parsed->shownMonotonic - before};
}

// The real program, started and left alone until its resident memory has
// not changed for `quietSeconds`; then it is killed.
struct AppRun {
    bool settled = false;
    bool exitedEarly = false;
    long residentKiB = -1;
    double lastChange = 0;  // seconds from spawn to the last change of VmRSS
};

// Ends in one of three ways: settled, exited early, or timed out with both flags false. If the
// memory last changes 0.40 s after the spawn, the run settles at the first poll at or after 0.90 s
// and lastChange is 0.40. The note in printRealProgram quotes the default quiet time and the
// polling interval, so keep them in step.
AppRun runApp(const std::string& path, double quietSeconds = 0.5, double timeoutSeconds = 15)
{
    AppRun r;
    const double start = bench::monotonicSeconds();
    const pid_t pid = spawn(path, {}, -1);
    if (pid < 0) {
        // A failed spawn is reported like an early exit; the caller only looks at `settled`.
        r.exitedEarly = true;
        return r;
    }
    const std::string id = std::to_string(pid);
    long last = -1;
    double changedAt = start;
    for (;;) {
        int status = 0;
        // With WNOHANG the call returns 0 while the program runs. Once it returns the pid, the
        // process has been reaped and the pid may be reused, so this path must not reach the kill
        // below.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.exitedEarly = true;
            return r;
        }
        const double now = bench::monotonicSeconds();
        const long rss = bench::residentKiB(id);
        if (rss != last) {
            last = rss;
            changedAt = now;
        } else if (rss > 0 && now - changedAt >= quietSeconds) {
            r.settled = true;
            break;
        }
        if (now - start > timeoutSeconds) break;
        usleep(2000);
    }
    r.residentKiB = last;
    r.lastChange = changedAt - start;
    // SIGKILL cannot be caught or delayed by a dialog, and the blocking wait then reaps the
    // process, so the next run does not overlap with this one.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return r;
}

// Gives a real path where argv[0] might be a bare command name, which posix_spawn would not look
// up in PATH. Returns an empty string on failure instead of throwing.
std::string selfPath()
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void printOnce(const StartUp& r)
{
    bench::Table t("Start-up in this process (platform " + r.platformName + ")");
    // Turns cumulative times into step lengths: marks at 40 ms and 55 ms print as "40.0 ms
    // (+40.0)" and "55.0 ms (+15.0)".
    double previous = 0;
    for (const Step& s : r.steps) {
        t.info("  " + s.name,
               bench::format("%.1f ms (+%.1f)", s.sinceMain * 1e3, (s.sinceMain - previous) * 1e3));
        previous = s.sinceMain;
    }
    const double mainToShown = r.steps.empty() ? 0 : r.steps.back().sinceMain;
    t.add("main -> exposed and painted", bench::format("%.1f ms", mainToShown * 1e3), "< 300 ms",
          mainToShown * 1e3 < kStartGoalMs);
    t.add("process start -> shown (/proc, 10 ms ticks)", bench::format("%.0f ms", r.processToShown * 1e3),
          "< 300 ms", r.processToShown * 1e3 < kStartGoalMs);
    t.add("VmRSS after start-up", bench::format("%.1f MiB", bench::mib(r.residentKiB)), "< 80 MB",
          bench::mib(r.residentKiB) < kMemoryGoalMiB);
    t.info("VmHWM (peak) after start-up", bench::format("%.1f MiB", bench::mib(r.peakKiB)));
    t.print();
}

struct Options {
    int runs = 7;
    int appRuns = 3;
    std::string app;
    bool child = false;
    bool once = false;
};

// An option that needs a value but comes last matches no branch, so it is rejected like an unknown
// one. When an option is repeated, the last value wins.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--child")
            o.child = true;
        else if (a == "--once")
            o.once = true;
        else if (a == "--runs" && i + 1 < argc)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--app-runs" && i + 1 < argc)
            o.appRuns = std::max(0, std::atoi(argv[++i]));
        else if (a == "--app" && i + 1 < argc)
            o.app = argv[++i];
        else
            return std::nullopt;
    }
    return o;
}

// Needs at least one result, each with at least one step; main and parseChild see to that.
void printChildren(const std::vector<ChildRun>& results, int runs)
{
    std::vector<double> spawnToShown, processToShown, mainToShown, procToMain, resident, peak;
    std::map<std::string, std::vector<double>> stepTimes;
    // The map sorts by name, so the order in which steps first appeared is kept separately for
    // printing.
    std::vector<std::string> stepOrder;
    for (const ChildRun& r : results) {
        spawnToShown.push_back(r.spawnToShown * 1e3);
        processToShown.push_back(r.startUp.processToShown * 1e3);
        mainToShown.push_back(r.startUp.steps.back().sinceMain * 1e3);
        procToMain.push_back(r.startUp.processToMain * 1e3);
        resident.push_back(bench::mib(r.startUp.residentKiB));
        peak.push_back(bench::mib(r.startUp.peakKiB));
        double previous = 0;
        for (const Step& s : r.startUp.steps) {
            if (stepTimes.find(s.name) == stepTimes.end()) stepOrder.push_back(s.name);
            stepTimes[s.name].push_back((s.sinceMain - previous) * 1e3);
            previous = s.sinceMain;
        }
    }

    const std::string platform = results.front().startUp.platformName;
    bench::Table t(
        bench::format("Start-up to the first shown window: %d fresh processes, platform %s "
                      "(median, worst)",
                      runs, platform.c_str()));
    const auto ms = [](const std::vector<double>& v) {
        return bench::format("%.1f ms, %.1f ms", median(v), worst(v));
    };
    // The goals are tested against the worst run, not the median, so a single slow start is enough
    // to miss one.
    t.add("spawn -> exposed and painted", ms(spawnToShown), "< 300 ms", worst(spawnToShown) < kStartGoalMs);
    t.add("process start (/proc) -> shown", ms(processToShown), "< 300 ms",
          worst(processToShown) < kStartGoalMs);
    t.add("main -> shown", ms(mainToShown), "< 300 ms", worst(mainToShown) < kStartGoalMs);
    t.info("process start (/proc) -> main", ms(procToMain));
    for (const std::string& name : stepOrder) t.info("  step: " + name, ms(stepTimes[name]));
    t.add("VmRSS after start-up", bench::format("%.1f MiB, %.1f MiB", median(resident), worst(resident)),
          "< 80 MB", worst(resident) < kMemoryGoalMiB);
    t.info("VmHWM (peak) after start-up", bench::format("%.1f MiB, %.1f MiB", median(peak), worst(peak)));
    bench::printFigure("desktop.startup_ms.median", median(spawnToShown));
    bench::printFigure("desktop.startup_ms.worst", worst(spawnToShown));
    bench::printFigure("desktop.rss_mib.startup", worst(resident));
    t.note(
        "shown = the window's QWindow is exposed and the pass of event processing that delivered its first "
        "paint has returned");
    t.note("/proc start times are whole clock ticks (10 ms at 100 Hz); spawn -> shown is the precise one");
    t.print();
}

void printRealProgram(const std::string& app, int appRuns)
{
    bench::Table a("The real program " + app + bench::format(" (%d runs, median, worst)", appRuns));
    // Checked once up front; otherwise a wrong path would only show up as a count of failed runs.
    if (access(app.c_str(), X_OK) != 0) {
        a.note("not found or not executable: pass --app PATH");
        a.print();
        return;
    }
    std::vector<double> appResident, appSettle;
    int failed = 0;
    for (int i = 0; i < appRuns; ++i) {
        const AppRun r = runApp(app);
        // Timed-out runs are left out even though they carry a memory reading, because that
        // reading was not stable.
        if (!r.settled) {
            ++failed;
            continue;
        }
        appResident.push_back(bench::mib(r.residentKiB));
        appSettle.push_back(r.lastChange * 1e3);
    }
    // With no settled run the rows and the figure are omitted. median and worst would return 0 for
    // the empty lists, which would look like a goal met.
    if (!appResident.empty()) {
        a.add("VmRSS once settled",
              bench::format("%.1f MiB, %.1f MiB", median(appResident), worst(appResident)), "< 80 MB",
              worst(appResident) < kMemoryGoalMiB);
        bench::printFigure("desktop.rss_mib.program", worst(appResident));
        a.info("spawn -> last change of VmRSS",
               bench::format("%.0f ms, %.0f ms", median(appSettle), worst(appSettle)));
    }
    if (failed > 0) a.note(bench::format("%d run(s) exited early or never settled", failed));
    a.note(
        "settled = VmRSS unchanged for 500 ms, polled every 2 ms; the last change is an upper bound of "
        "the "
        "program's own start-up work (its window cannot be seen from outside on the offscreen platform)");
    a.print();
}

}  // namespace

int main(int argc, char** argv)
{
    // Both clocks are read before the options are parsed, so that work counts towards main ->
    // shown.
    const double mainMonotonic = bench::monotonicSeconds();
    const double processToMain = bench::secondsSinceProcessStart();

    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--runs N] [--app PATH] [--app-runs N] [--once]\n", argv[0]);
        return 2;
    }
    const int runs = options->runs;
    const int appRuns = options->appRuns;
    std::string app = options->app;
    const bool child = options->child;
    const bool once = options->once;

    if (child || once) {
        // Qt is shown only the program name, so this program's own options do not reach its
        // argument parsing.
        int qtArgc = 1;
        const StartUp r = startWindow(qtArgc, argv, mainMonotonic, processToMain);
        if (child) {
            printForParent(r);
        } else {
            printOnce(r);
        }
        // _Exit does not flush stdio buffers, so without this the report could be lost, above all
        // when stdout is a pipe.
        std::fflush(stdout);
        // Tearing the window down is not part of the figures.
        std::_Exit(r.shown ? 0 : 1);
    }

    const std::string self = selfPath();
    // The default is relative to this executable: /b/bench/startup_bench leads to
    // /b/bench/../app/ichiji, normalised to /b/app/ichiji.
    if (app.empty())
        app =
            (std::filesystem::path(self).parent_path() / ".." / "app" / "ichiji").lexically_normal().string();
    bench::preferOffscreen();  // children inherit the choice

    std::vector<ChildRun> results;
    // Children run strictly one at a time, so they do not compete with each other. One failed run
    // ends the program with status 1 before any table is printed.
    for (int i = 0; i < runs; ++i) {
        std::optional<ChildRun> r = runChild(self);
        if (!r) {
            std::fprintf(stderr, "start-up run %d failed (no window shown)\n", i + 1);
            return 1;
        }
        results.push_back(*r);
    }

    printChildren(results, runs);

    if (appRuns > 0) printRealProgram(app, appRuns);
    // Comes last so that both tables have handed in their figures. A missed goal shows in the
    // tables but does not change the exit status.
    bench::printFigureBlock();
    return 0;
}

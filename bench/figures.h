// SPDX-License-Identifier: MIT
// The figures a benchmark program hands to scripts: printFigure() collects
// `name = value` lines as the figures are measured, and printFigureBlock()
// prints them last, after the machine's load average, so that a script reads
// the block from the end of the output whatever came before it:
//
//   load average now: 3.10 2.95 2.80 (1, 5, 15 min)
//   figures:
//   load_average.1min = 3.10
//   desktop.undo_ms.10000_strokes = 4.2
//   (an empty line)
//
// Names are dotted, lower case, without spaces (`desktop.undo_ms.10000_strokes`);
// values are plain numbers. A name given twice keeps its latest value.
//
// A program that runs itself once per platform (bench_support.h) gathers its
// runs' lines in one file: while $ICHIJI_BENCH_FIGURES names a file, the
// block's lines are appended to it instead, and the first process prints
// them all as one block once every run has ended (CollectedFigures).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr const char* kFiguresFileVariable = "ICHIJI_BENCH_FIGURES";

// The figures collected so far, in the order first given.
inline std::vector<std::pair<std::string, double>>& figureLines()
{
    static std::vector<std::pair<std::string, double>> lines;
    return lines;
}

inline void printFigure(const std::string& name, double value)
{
    for (auto& line : figureLines()) {
        if (line.first == name) {
            line.second = value;
            return;
        }
    }
    figureLines().emplace_back(name, value);
}

// The load averages over 1, 5 and 15 minutes from /proc/loadavg; negative
// where it cannot be read.
struct LoadAverage {
    double one = -1, five = -1, fifteen = -1;

    // "3.10 2.95 2.80".
    std::string text() const
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f %.2f %.2f", one, five, fifteen);
        return buffer;
    }
};
inline LoadAverage loadAverage()
{
    LoadAverage load;
    std::ifstream in("/proc/loadavg");
    in >> load.one >> load.five >> load.fifteen;
    return in ? load : LoadAverage{};
}

// Prints the load average now, then the block: a `figures:` line, one
// `name = value` line per figure, and an empty line. Under
// $ICHIJI_BENCH_FIGURES it appends the figures' lines to that file instead.
inline void printFigureBlock()
{
    const char* file = std::getenv(kFiguresFileVariable);
    if (file != nullptr && *file != '\0') {
        std::ofstream out(file, std::ios::app);
        for (const auto& [name, value] : figureLines()) out << name << " = " << value << '\n';
        return;
    }
    const LoadAverage load = loadAverage();
    std::printf("\nload average now: %s (1, 5, 15 min)\n", load.text().c_str());
    std::printf("figures:\n");
    std::printf("load_average.1min = %.2f\n", load.one);
    for (const auto& [name, value] : figureLines()) std::printf("%s = %.6g\n", name.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

// The figures of several runs of this program, each in a process of its
// own: a file that $ICHIJI_BENCH_FIGURES names while they run, read back and
// printed as one block by printAndRemove().
class CollectedFigures {
public:
    CollectedFigures()
    {
        const int fd = mkstemp(path_);
        if (fd < 0) return;
        close(fd);
        made_ = true;
        setenv(kFiguresFileVariable, path_, 1);
    }
    CollectedFigures(const CollectedFigures&) = delete;
    CollectedFigures& operator=(const CollectedFigures&) = delete;
    ~CollectedFigures() { printAndRemove(); }

    // Prints the block of every run's figures, if any, and removes the file.
    void printAndRemove()
    {
        if (!made_) return;
        made_ = false;
        unsetenv(kFiguresFileVariable);
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            const std::size_t equals = line.find(" = ");
            if (equals != std::string::npos)
                printFigure(line.substr(0, equals), std::strtod(line.c_str() + equals + 3, nullptr));
        }
        std::remove(path_);
        if (!figureLines().empty()) printFigureBlock();
    }

private:
    char path_[33] = "/tmp/ichiji-bench-figures-XXXXXX";
    bool made_ = false;
};

}  // namespace bench

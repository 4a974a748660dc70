// SPDX-License-Identifier: MIT
// The figures a benchmark program hands to scripts: printFigure() collects
// `name = value` lines as the figures are measured, and printFigureBlock()
// prints them last, after the machine's load average, so that a script reads
// the block from the end of the output whatever came before it.
//
// Names are dotted, lower case, without spaces (`desktop.undo_ms.10000_strokes`);
// values are plain numbers. A name given twice keeps its latest value.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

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
};
inline LoadAverage loadAverage()
{
    LoadAverage load;
    std::ifstream in("/proc/loadavg");
    in >> load.one >> load.five >> load.fifteen;
    return in ? load : LoadAverage{};
}

// Prints the load average now, then the block: a `figures:` line, one
// `name = value` line per figure, and an empty line.
inline void printFigureBlock()
{
    const LoadAverage load = loadAverage();
    std::printf("\nload average now: %.2f %.2f %.2f (1, 5, 15 min)\n", load.one, load.five, load.fifteen);
    std::printf("figures:\n");
    std::printf("load_average.1min = %.2f\n", load.one);
    for (const auto& [name, value] : figureLines()) std::printf("%s = %.6g\n", name.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench

#pragma once

#include <string>

// The lines a chatty engine prints in the output benchmarks: every eighth one coloured, as engine output often is.
namespace FloodLines {

constexpr int perBurst = 200;
constexpr int burstsPerSecond = 1000;
constexpr int perSecond = perBurst * burstsPerSecond;

inline const char* const warning = "\033[33mWARNING:\033[0m ";

// The text of line `number` (from 1) as the log shows it: without its colour sequences.
inline std::string cleaned(int number)
{
    std::string text = "frame " + std::to_string(number) + " · physics step done, 12 bodies awake";
    return number % 8 == 0 ? "WARNING: " + text : text;
}

// Line `number` as printed, with its line feed.
inline void append(std::string& output, int number)
{
    if (number % 8 == 0)
        output += warning;
    output += "frame ";
    output += std::to_string(number);
    output += " · physics step done, 12 bodies awake\n";
}

} // namespace FloodLines

// Prints like a chatty engine: 200 lines every millisecond, 200,000 lines per second, for the seconds given.
//
//   bench-burst-writer SECONDS
//
// Each burst is due at a fixed time from the start; one that is late is written at once, so the rate holds.

#include "FloodLines.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void writeAll(const std::string& bytes)
{
    const char* cursor = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, cursor, left);
        if (written < 0)
            std::exit(1);
        cursor += written;
        left -= size_t(written);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-burst-writer SECONDS\n");
        return 2;
    }
    const long bursts = std::lround(std::atof(argv[1]) * FloodLines::burstsPerSecond);
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::microseconds period(1000000 / FloodLines::burstsPerSecond);
    std::string burst;
    int number = 0;
    for (long index = 0; index < bursts; ++index) {
        std::this_thread::sleep_until(start + index * period);
        burst.clear();
        for (int line = 0; line < FloodLines::perBurst; ++line)
            FloodLines::append(burst, ++number);
        writeAll(burst);
    }
    return 0;
}

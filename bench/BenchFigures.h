#pragma once

#include <QList>

#include <algorithm>

// The two figures the benchmarks report of their rounds.
namespace BenchFigures {

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double minimum(const QList<double>& values)
{
    return *std::min_element(values.cbegin(), values.cend());
}

inline double maximum(const QList<double>& values)
{
    return *std::max_element(values.cbegin(), values.cend());
}

} // namespace BenchFigures

#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The mixes tried between the colour and the extreme, finer than one step of an 8-bit channel.
constexpr int mixSteps = 512;

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor& one, const QColor& other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor blend(const QColor& over, const QColor& under, double opacity)
{
    const QColor top = over.toRgb();
    const QColor bottom = under.toRgb();
    const auto mix = [opacity](double a, double b) { return a * opacity + b * (1 - opacity); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

QColor atLeast(const QColor& colour, const QColor& background, double wanted)
{
    QColor opaque = colour.toRgb();
    opaque.setAlphaF(1);
    if (ratio(opaque, background) >= wanted)
        return opaque;
    // Black reaches more against a light background, white against a dark one.
    const QColor extreme
        = ratio(Qt::black, background) >= ratio(Qt::white, background) ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 1; step <= mixSteps; ++step) {
        // Rounded to the 8-bit channels it is painted with, and checked as such.
        const QColor mixed = blend(extreme, opaque, double(step) / mixSteps).toRgb();
        const QColor painted(mixed.red(), mixed.green(), mixed.blue());
        if (ratio(painted, background) >= wanted)
            return painted;
    }
    return extreme;
}

} // namespace Contrast

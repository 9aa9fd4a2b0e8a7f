#include "ui/Contrast.h"

#include <QVarLengthArray>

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
constexpr qsizetype keptAnswers = 16;

double luminanceRatio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor reach(const QColor& colour, const QColor& background, double wanted)
{
    const double backgroundLuminance = relativeLuminance(background);
    const auto reaches = [&](const QColor& painted) {
        return luminanceRatio(relativeLuminance(painted), backgroundLuminance) >= wanted;
    };
    QColor opaque = colour.toRgb();
    opaque.setAlphaF(1);
    if (reaches(opaque))
        return opaque;
    // Black reaches more against a light background, white against a dark one.
    const QColor extreme = luminanceRatio(0, backgroundLuminance) >= luminanceRatio(1, backgroundLuminance)
        ? QColor(Qt::black)
        : QColor(Qt::white);
    for (int step = 1; step <= mixSteps; ++step) {
        // Rounded to the 8-bit channels it is painted with, and checked as such.
        const QColor mixed = blend(extreme, opaque, double(step) / mixSteps).toRgb();
        const QColor painted(mixed.red(), mixed.green(), mixed.blue());
        if (reaches(painted))
            return painted;
    }
    return extreme;
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor& one, const QColor& other)
{
    return luminanceRatio(relativeLuminance(one), relativeLuminance(other));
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
    // Every label of a window asks for the same few pairs, and each search tries up to a few hundred mixes.
    struct Answer
    {
        QColor colour;
        QColor background;
        double wanted;
        QColor reached;
    };
    thread_local QVarLengthArray<Answer, keptAnswers> answers;
    for (const Answer& answer : answers) {
        if (answer.colour == colour && answer.background == background && answer.wanted == wanted)
            return answer.reached;
    }
    const QColor reached = reach(colour, background, wanted);
    if (answers.size() == keptAnswers)
        answers.clear();
    answers.append({ colour, background, wanted, reached });
    return reached;
}

} // namespace Contrast

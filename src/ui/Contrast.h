#pragma once

#include <QColor>

// Contrast between two opaque colours as WCAG 2 measures it, and colours moved just far enough to reach a ratio.
namespace Contrast {

// For readable text: WCAG AA asks this much of normal text, and the lesser for focus rings and other parts of a
// control.
constexpr double text = 4.5;
constexpr double control = 3.0;

// 0 for black to 1 for white, from the sRGB channels.
double relativeLuminance(const QColor& colour);
// From 1 (the same) to 21 (black on white), whichever of the two is lighter.
double ratio(const QColor& one, const QColor& other);
// `colour` itself when it reaches `wanted` against `background`; otherwise `colour` mixed with black or white
// (whichever lies farther from the background) only as much as it takes. Opaque, as text and lines are painted.
QColor atLeast(const QColor& colour, const QColor& background, double wanted);
// `over` painted at `opacity` on the opaque `under`.
QColor blend(const QColor& over, const QColor& under, double opacity);

} // namespace Contrast

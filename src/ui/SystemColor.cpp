/*
 * Supplies fixed signal colours, and two colours derived from a palette by adjusting a base colour
 * to a contrast against the window colour. The derived ones hold only for the palette passed in.
 */
#include "ui/SystemColor.h"

#include "ui/Contrast.h"

#include <QPalette>

namespace SystemColor {

QColor red()
{
    return QColor(255, 59, 48);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

QColor green()
{
    return QColor(52, 199, 89);
}

QColor gray()
{
    return QColor(142, 142, 147);
}

QColor errorText(const QPalette& palette)
{
    return Contrast::atLeast(red(), palette.color(QPalette::Window), Contrast::text);
}

QColor focusRing(const QPalette& palette)
{
    // The highlight is read from the Active group, so the ring starts from the same accent in an
    // inactive window.
    return Contrast::atLeast(palette.color(QPalette::Active, QPalette::Highlight), palette.color(QPalette::Window),
                             Contrast::control);
}

} // namespace SystemColor

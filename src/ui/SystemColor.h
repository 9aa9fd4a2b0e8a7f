#pragma once

#include <QColor>

class QPalette;

// The desktop's signal colours, as the status dot and the error line use them.
namespace SystemColor {

QColor red();
QColor orange();
QColor green();
QColor gray();

// The red of an error message, deep enough on a light window and light enough on a dark one to read (4.5:1).
QColor errorText(const QPalette& palette);
// The accent as a line that marks the keyboard focus, standing out from the window (3:1).
QColor focusRing(const QPalette& palette);

} // namespace SystemColor

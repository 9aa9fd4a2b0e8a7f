#pragma once

#include <QColor>

// The desktop's signal colours, as the status dot and the error line use them.
namespace SystemColor {

QColor red();
QColor orange();
QColor green();
QColor gray();

} // namespace SystemColor

#include "ui/SystemColor.h"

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

} // namespace SystemColor

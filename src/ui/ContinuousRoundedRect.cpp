#include "ui/ContinuousRoundedRect.h"

#include <QTransform>

#include <algorithm>

namespace ContinuousRoundedRect {

namespace {

// How far along each side a corner reaches, in radii: the curve starts earlier than a circle's would.
constexpr qreal reach = 1.52866483;

// The top-right corner of a rectangle whose top-right point is the origin, from the top side down to the right side,
// as three cubic segments (x grows to the right, y downwards).
void addCorner(QPainterPath& path, const QTransform& place, qreal r)
{
    const auto at = [&](qreal x, qreal y) { return place.map(QPointF(x * r, y * r)); };
    path.cubicTo(at(-1.08849323, 0), at(-0.86840689, 0), at(-0.63149169, 0.07491100));
    path.cubicTo(at(-0.37282996, 0.16905956), at(-0.16905956, 0.37282996), at(-0.07491100, 0.63149169));
    path.cubicTo(at(0, 0.86840689), at(0, 1.08849323), at(0, reach));
}

} // namespace

QPainterPath path(const QRectF& rect, qreal radius)
{
    const qreal r = std::clamp(radius, qreal(0), std::min(rect.width(), rect.height()) / 2 / reach);
    QPainterPath outline;
    outline.moveTo(rect.left() + reach * r, rect.top());
    // Each corner is the top-right one turned by a quarter: right, bottom and left follow clockwise.
    const QTransform corners[] = {
        QTransform::fromTranslate(rect.right(), rect.top()),
        QTransform(0, 1, -1, 0, rect.right(), rect.bottom()),
        QTransform(-1, 0, 0, -1, rect.left(), rect.bottom()),
        QTransform(0, -1, 1, 0, rect.left(), rect.top()),
    };
    for (const QTransform& corner : corners) {
        outline.lineTo(corner.map(QPointF(-reach * r, 0)));
        addCorner(outline, corner, r);
    }
    outline.closeSubpath();
    return outline;
}

} // namespace ContinuousRoundedRect

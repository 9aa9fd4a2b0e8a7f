#pragma once

#include <QPainterPath>
#include <QRectF>

// A rounded rectangle whose corners blend into the sides without a kink in curvature, as the desktop's own panels
// are drawn, instead of a quarter circle.
namespace ContinuousRoundedRect {

QPainterPath path(const QRectF& rect, qreal radius);

} // namespace ContinuousRoundedRect

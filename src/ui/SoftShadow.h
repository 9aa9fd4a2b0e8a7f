#pragma once

#include <QColor>
#include <QImage>

// The soft shadow of a shape: the shape's alpha spread by three box blurs, which come close to a Gaussian blur that
// fades out at three times `radius` device pixels, in `color` (its alpha included). The result is as large as the
// shape's image and has its pixel ratio, so the shape should leave room around it for the blur.
namespace SoftShadow {

QImage of(const QImage& shape, int radius, const QColor& color);

} // namespace SoftShadow

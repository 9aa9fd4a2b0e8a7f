/*
 * Turns a shape's image into its blurred shadow. The image is reduced to its alpha, blurred three
 * times in place by rows and then by columns, and finally used as a mask for the colour.
 */
#include "ui/SoftShadow.h"

#include <QPainter>

#include <vector>

namespace SoftShadow {

namespace {

// One pass of a box blur of the given radius along a row or a column of `count` values `stride` apart; values beyond
// the ends count as nothing.
void blurLine(uchar* values, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The line is overwritten as it goes, so the sums read from this copy; reading blurred values
    // back would smear them along the line.
    scratch.resize(static_cast<size_t>(count));
    for (int at = 0; at < count; ++at)
        scratch[static_cast<size_t>(at)] = values[at * stride];
    const int width = 2 * radius + 1;
    int sum = 0;
    // Holds the window for position -1, less nothing before the start; each step below adds the
    // value entering on the right and drops the one leaving on the left, so the cost doesn't grow
    // with the radius.
    for (int at = 0; at < radius && at < count; ++at)
        sum += scratch[static_cast<size_t>(at)];
    for (int at = 0; at < count; ++at) {
        if (at + radius < count)
            sum += scratch[static_cast<size_t>(at + radius)];
        if (at - radius - 1 >= 0)
            sum -= scratch[static_cast<size_t>(at - radius - 1)];
        values[at * stride] = static_cast<uchar>((sum + width / 2) / width);
    }
}

void boxBlur(QImage& alpha, int radius)
{
    std::vector<int> scratch;
    const int stride = static_cast<int>(alpha.bytesPerLine());
    for (int y = 0; y < alpha.height(); ++y)
        blurLine(alpha.scanLine(y), alpha.width(), 1, radius, scratch);
    for (int x = 0; x < alpha.width(); ++x)
        blurLine(alpha.bits() + x, alpha.height(), stride, radius, scratch);
}

} // namespace

QImage of(const QImage& shape, int radius, const QColor& color)
{
    QImage alpha = shape.convertToFormat(QImage::Format_Alpha8);
    for (int pass = 0; pass < 3; ++pass)
        boxBlur(alpha, radius);
    // The painter would scale an image with a higher ratio down; at ratio 1 the mask lands pixel
    // for pixel on the shadow.
    alpha.setDevicePixelRatio(1);
    QImage shadow(shape.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.drawImage(QPoint(), alpha);
    // SourceIn keeps the colour only in proportion to the alpha already painted, so the mask has
    // to be drawn first.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), color);
    painter.end();
    shadow.setDevicePixelRatio(shape.devicePixelRatio());
    return shadow;
}

} // namespace SoftShadow

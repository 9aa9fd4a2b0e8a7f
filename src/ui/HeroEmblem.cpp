/*
 * Paints two layers, a cached shadow image and the white flags over it. Both take their path from
 * the same helper, so they stay aligned.
 */
#include "ui/HeroEmblem.h"

#include "ui/SoftShadow.h"
#include "ui/Symbol.h"

#include <QPainter>

namespace {

// Room around the flags for their shadow.
constexpr int shadowMargin = 12;
// In device pixels, as the graphics effect this replaces blurred: the blur fades out three times as far.
constexpr int shadowRadius = 2;

} // namespace

HeroEmblem::HeroEmblem(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(flagsSize + QSize(2 * shadowMargin, 2 * shadowMargin));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPainterPath HeroEmblem::flags() const
{
    return Symbol::fitted(Symbol::crossedFlags(), QRectF(QPointF(shadowMargin, shadowMargin), QSizeF(flagsSize)));
}

const QImage& HeroEmblem::shadow()
{
    const qreal ratio = devicePixelRatioF();
    // A change of pixel ratio, as when the window moves to another screen, makes the cached image
    // useless.
    if (!m_shadow.isNull() && m_shadow.devicePixelRatio() == ratio)
        return m_shadow;
    // At a ratio of 2 the 104 by 88 widget gets an image of 208 by 176 pixels. Setting the ratio
    // on it lets the painter go on using the widget's own coordinates.
    QImage shape(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(flags(), Qt::black);
    painter.end();
    m_shadow = SoftShadow::of(shape, shadowRadius, QColor::fromRgbF(0, 0, 0, 0.33f));
    return m_shadow;
}

void HeroEmblem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(), shadow());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(flags(), QColor::fromRgbF(1, 1, 1, 0.92f));
}

#include "ui/Symbol.h"

#include "ui/SymbolIconEngine.h"

#include <QPainterPathStroker>
#include <QTransform>

namespace Symbol {

namespace {

// An upright flag on its pole, the pole's foot at the origin and the cloth waving to the right, one unit high.
QPainterPath flagOnPole()
{
    QPainterPath pole;
    pole.addRoundedRect(QRectF(-0.045, -1.0, 0.09, 1.0), 0.045, 0.045);
    QPainterPath cloth;
    cloth.moveTo(0.03, -0.98);
    cloth.cubicTo(0.22, -1.08, 0.40, -0.88, 0.62, -0.96);
    cloth.lineTo(0.62, -0.50);
    cloth.cubicTo(0.40, -0.42, 0.22, -0.62, 0.03, -0.52);
    cloth.closeSubpath();
    return pole.united(cloth);
}

// The shape's size, in logical pixels, drawn `height` pixels high.
QSize sizeAt(const QPainterPath& shape, int height)
{
    const QRectF own = shape.boundingRect();
    return { qMax(1, qRound(height * own.width() / qMax(own.height(), qreal(1e-6)))), height };
}

QPainterPath normalised(const QPainterPath& shape)
{
    return fitted(shape, QRectF(0, 0, 1, 1));
}

} // namespace

// The shapes are made once: uniting outlines is slow, and the banner draws its flags on every repaint.

QPainterPath crossedFlags()
{
    // Two poles crossing below their middles, each leaning across the other with its flag flying outwards.
    static const QPainterPath shape = [] {
        const QPainterPath flag = flagOnPole();
        const QTransform leaningRight = QTransform().translate(-0.24, 0.0).rotate(30);
        const QTransform leaningLeft = QTransform().translate(0.24, 0.0).scale(-1, 1).rotate(30);
        return normalised(leaningRight.map(flag).united(leaningLeft.map(flag)));
    }();
    return shape;
}

QPainterPath play()
{
    static const QPainterPath shape = [] {
        QPainterPath triangle;
        triangle.moveTo(0.0, 0.0);
        triangle.lineTo(0.86, 0.5);
        triangle.lineTo(0.0, 1.0);
        triangle.closeSubpath();
        // Rounded tips, as the desktop's filled symbols have.
        QPainterPathStroker rounding;
        rounding.setWidth(0.16);
        rounding.setJoinStyle(Qt::RoundJoin);
        return normalised(triangle.united(rounding.createStroke(triangle)).simplified());
    }();
    return shape;
}

QPainterPath bolt()
{
    QPainterPath shape;
    shape.moveTo(0.62, 0.0);
    shape.lineTo(0.08, 0.58);
    shape.lineTo(0.44, 0.58);
    shape.lineTo(0.34, 1.0);
    shape.lineTo(0.90, 0.40);
    shape.lineTo(0.54, 0.40);
    shape.closeSubpath();
    return normalised(shape);
}

QPainterPath fitted(const QPainterPath& shape, const QRectF& bounds)
{
    const QRectF own = shape.boundingRect();
    if (own.isEmpty())
        return shape;
    const qreal scale = std::min(bounds.width() / own.width(), bounds.height() / own.height());
    const QPointF offset = bounds.center() - own.center() * scale;
    return QTransform(scale, 0, 0, scale, offset.x(), offset.y()).map(shape);
}

QIcon icon(const QPainterPath& shape, const QColor& color, int height)
{
    return QIcon(new SymbolIconEngine(shape, color, sizeAt(shape, height)));
}

} // namespace Symbol

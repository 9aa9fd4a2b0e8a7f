/*
 * Takes over the widget's paint events: each goes to the widget's own handler, then the ring is
 * stroked on top if the widget has the focus.
 */
#include "ui/FocusRing.h"

#include "ui/SystemColor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr qreal lineWidth = 2;
constexpr qreal cornerRadius = 4;

} // namespace

void FocusRing::install(QWidget* widget)
{
    widget->installEventFilter(new FocusRing(widget));
}

FocusRing::FocusRing(QWidget* widget)
    : QObject(widget)
{ }

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The widget paints itself first; the ring goes over it.
    static_cast<QObject*>(widget)->event(event);
    if (widget->hasFocus()) {
        QPainter painter(widget);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(SystemColor::focusRing(widget->palette()), lineWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half the width, 1, keeps the
        // whole line inside the widget.
        const qreal inset = lineWidth / 2;
        painter.drawRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), cornerRadius,
                                cornerRadius);
    }
    // The paint is already done; returning false would have the widget paint again, over the ring.
    return true;
}

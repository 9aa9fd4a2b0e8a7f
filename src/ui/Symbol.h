#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QRectF>

// The window's icons, drawn as vector shapes of our own: the desktop has no symbols by these names.
namespace Symbol {

// Each shape fills the unit square's height, or its width when wider, with its own proportions.
QPainterPath crossedFlags();
QPainterPath play();
QPainterPath bolt();

// The shape scaled to fit `bounds`, centred in it.
QPainterPath fitted(const QPainterPath& shape, const QRectF& bounds);
// The shape filled with `color`, as an icon `height` logical pixels high (its one available size), drawn at the
// pixel ratio of whatever it is painted on.
QIcon icon(const QPainterPath& shape, const QColor& color, int height);

} // namespace Symbol

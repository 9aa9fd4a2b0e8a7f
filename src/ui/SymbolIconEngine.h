#pragma once

#include <QColor>
#include <QIconEngine>
#include <QPainterPath>

// Paints one of the window's vector symbols at whatever size and pixel ratio it is asked for, so the icon is as
// large in logical pixels on every screen and sharp on each.
class SymbolIconEngine : public QIconEngine
{
public:
    // `size` is the icon's own size in logical pixels, which it reports as its one available size.
    SymbolIconEngine(QPainterPath shape, QColor color, QSize size);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    QPainterPath m_shape;
    QColor m_color;
    QSize m_size;
};

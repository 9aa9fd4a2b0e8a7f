/*
 * Keeps an icon as a path and a colour and fits the path to the target rectangle on each paint, so
 * no bitmap is ever scaled. pixmap goes through paint too, so both draw the same picture.
 */
#include "ui/SymbolIconEngine.h"

#include "ui/Symbol.h"

#include <QPainter>
#include <QPixmap>

SymbolIconEngine::SymbolIconEngine(QPainterPath shape, QColor color, QSize size)
    : m_shape(std::move(shape))
    , m_color(color)
    , m_size(size)
{ }

// Mode and state are ignored: a disabled or selected icon looks like a normal one.
void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    // The painter belongs to the caller, who gets its render hints back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(Symbol::fitted(m_shape, QRectF(rect)), m_color);
    painter->restore();
}

// Asked in device pixels: QIcon multiplies the logical size by the screen's ratio before it asks.
QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap drawn(size);
    // A new pixmap's contents are undefined until filled.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    paint(&painter, drawn.rect(), mode, state);
    return drawn;
}

QList<QSize> SymbolIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return { m_size };
}

QIconEngine* SymbolIconEngine::clone() const
{
    return new SymbolIconEngine(*this);
}

#include "ui/HeroEmblem.h"

#include "ui/Symbol.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {

// Room around the flags for their shadow.
constexpr int shadowMargin = 12;

} // namespace

HeroEmblem::HeroEmblem(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(flagsSize + QSize(2 * shadowMargin, 2 * shadowMargin));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    // A shadow of radius 6: the blur reaches twice that far.
    shadow->setBlurRadius(12);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33f));
    setGraphicsEffect(shadow);
}

void HeroEmblem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(shadowMargin, shadowMargin), QSizeF(flagsSize));
    painter.fillPath(Symbol::fitted(Symbol::crossedFlags(), bounds), QColor::fromRgbF(1, 1, 1, 0.92f));
}

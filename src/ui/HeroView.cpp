/*
 * Fills a rounded band with a diagonal gradient and keeps the emblem, a child that paints itself,
 * in its middle. The height is fixed and the width follows the layout, so the emblem is placed
 * anew at each resize.
 */
#include "ui/HeroView.h"

#include "ui/ContinuousRoundedRect.h"
#include "ui/HeroEmblem.h"

#include <QLinearGradient>
#include <QPainter>

HeroView::HeroView(QWidget* parent)
    : QWidget(parent)
    , m_emblem(new HeroEmblem(this))
{
    setFixedHeight(bandHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<QColor> HeroView::gradientColors()
{
    return { QColor::fromRgbF(0.08f, 0.12f, 0.30f), QColor::fromRgbF(0.55f, 0.20f, 0.35f),
             QColor::fromRgbF(0.95f, 0.55f, 0.20f) };
}

void HeroView::paintEvent(QPaintEvent*)
{
    // Laid over the band's own unit square, so the colours run from corner to corner whatever the band's width.
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    const QList<QColor> colors = gradientColors();
    // Three colours put the stops at 0, 0.5 and 1; the division needs at least two.
    for (qsizetype stop = 0; stop < colors.size(); ++stop)
        gradient.setColorAt(static_cast<qreal>(stop) / static_cast<qreal>(colors.size() - 1), colors[stop]);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousRoundedRect::path(QRectF(rect()), cornerRadius), gradient);
}

void HeroView::resizeEvent(QResizeEvent*)
{
    // In a band 600 wide the emblem goes to (299 - 51, 64 - 43), which is (248, 21).
    m_emblem->move(rect().center() - m_emblem->rect().center());
}

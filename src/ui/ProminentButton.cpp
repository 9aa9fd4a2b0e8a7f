#include "ui/ProminentButton.h"

#include "ui/Contrast.h"
#include "ui/SystemColor.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal bodyRadius = 8;
constexpr int iconSpacing = 8;

} // namespace

ProminentButton::ProminentButton(const QString& text, QSize body, QWidget* parent)
    : QPushButton(text, parent)
{
    setFixedSize(body + QSize(2 * ringWidth, 2 * ringWidth));
    setAccessibleName(text);
    // Repainted as the pointer enters and leaves, for the hover shade.
    setAttribute(Qt::WA_Hover);
}

QRect ProminentButton::bodyRect() const
{
    return rect().adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
}

QColor ProminentButton::labelColor() const
{
    return palette().color(QPalette::Active, QPalette::HighlightedText);
}

QColor ProminentButton::fillColor() const
{
    // The accent, deepened (or lightened) until the label reads on it at 4.5:1.
    const QColor label = labelColor();
    QColor accent = Contrast::atLeast(palette().color(QPalette::Active, QPalette::Highlight), label, Contrast::text);
    if (!isEnabled()) {
        accent.setAlphaF(0.4f);
        return accent;
    }
    // Hover and press shade away from the label, so they only add contrast.
    const QColor away = Contrast::relativeLuminance(label) > Contrast::relativeLuminance(accent) ? QColor(Qt::black)
                                                                                                 : QColor(Qt::white);
    if (isDown())
        return Contrast::blend(away, accent, 0.2);
    if (underMouse())
        return Contrast::blend(away, accent, 0.08);
    return accent;
}

void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(bodyRect());
    if (hasFocus()) {
        // A line on the window around the body, a pixel apart from it, so that it reads against both.
        const qreal line = ringWidth - 1;
        const qreal middle = ringWidth - line / 2;
        painter.setPen(QPen(SystemColor::focusRing(palette()), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(-middle, -middle, middle, middle), bodyRadius + middle,
                                bodyRadius + middle);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(body, bodyRadius, bodyRadius);

    QColor labelColor = this->labelColor();
    if (!isEnabled())
        labelColor.setAlphaF(0.75f);
    const QFontMetrics metrics(font());
    const QSize iconSize = this->iconSize();
    const int labelWidth = iconSize.width() + iconSpacing + metrics.horizontalAdvance(text());
    const QPoint labelStart(qRound(body.center().x() - labelWidth / 2.0), qRound(body.center().y()));
    // The icon takes the label's colour: drawn as a mask, filled with it.
    QPixmap mask = icon().pixmap(iconSize, devicePixelRatio());
    QPainter tint(&mask);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(mask.rect(), labelColor);
    tint.end();
    painter.drawPixmap(labelStart.x(), labelStart.y() - iconSize.height() / 2, mask);
    painter.setPen(labelColor);
    painter.setFont(font());
    const int baseline = labelStart.y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(labelStart.x() + iconSize.width() + iconSpacing, baseline, text());
}

#include "ui/ProminentButton.h"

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

QColor ProminentButton::fillColor() const
{
    QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    if (!isEnabled())
        accent.setAlphaF(0.4f);
    else if (isDown())
        accent = accent.darker(120);
    else if (underMouse())
        accent = accent.lighter(108);
    return accent;
}

void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(bodyRect());
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Active, QPalette::Highlight);
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(-ringWidth / 2.0, -ringWidth / 2.0, ringWidth / 2.0, ringWidth / 2.0),
                                bodyRadius + ringWidth / 2.0, bodyRadius + ringWidth / 2.0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(body, bodyRadius, bodyRadius);

    QColor labelColor = palette().color(QPalette::Active, QPalette::HighlightedText);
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

#include "ui/SegmentButton.h"

#include "ui/Contrast.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>

namespace {

constexpr qreal cornerRadius = 3;
// Left out where the style's frame of a button is read.
constexpr int frameWidth = 3;

} // namespace

SegmentButton::SegmentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setCheckable(true);
    setAutoDefault(false);
    setAccessibleName(text);
}

QList<QColor> SegmentButton::uncheckedFills() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_On | QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_HasFocus);
    // Some room even before the first layout.
    option.rect = QRect(QPoint(), size().expandedTo(QSize(16, 16)));
    // At the screen's pixel ratio, at which the style may shade differently.
    const qreal ratio = devicePixelRatioF();
    QImage bevel(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    bevel.setDevicePixelRatio(ratio);
    bevel.fill(palette().color(QPalette::Window));
    QPainter painter(&bevel);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    painter.end();
    // Down the middle, inside the frame: styles shade the fill from top to bottom.
    QList<QColor> fills;
    const int frame = qCeil(frameWidth * ratio);
    for (int y = frame; y < bevel.height() - frame; ++y) {
        const QColor fill = bevel.pixelColor(bevel.width() / 2, y);
        if (!fills.contains(fill))
            fills.append(fill);
    }
    return fills;
}

QColor SegmentButton::checkedFill() const
{
    const QPalette& colours = palette();
    // First deep (or light) enough for the accent's own text, as the Play button is, then far enough from every shade
    // of the others.
    QColor fill = Contrast::atLeast(colours.color(QPalette::Active, QPalette::Highlight),
                                    colours.color(QPalette::Active, QPalette::HighlightedText), Contrast::text);
    for (const QColor& unchecked : uncheckedFills())
        fill = Contrast::atLeast(fill, unchecked, Contrast::control);
    return fill;
}

QColor SegmentButton::checkedLabel() const
{
    return labelOn(checkedFill());
}

QColor SegmentButton::labelOn(const QColor& fill) const
{
    return Contrast::atLeast(palette().color(QPalette::Active, QPalette::HighlightedText), fill, Contrast::text);
}

void SegmentButton::paintEvent(QPaintEvent* event)
{
    // Styles shade a checked button from the colours they are given in ways of their own (Fusion lightens dark ones),
    // so the checked segment is painted here, where its colours are known.
    if (!isChecked()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    const QColor fill = checkedFill();
    painter.setBrush(fill);
    painter.drawRoundedRect(body, cornerRadius, cornerRadius);
    const QColor label = labelOn(fill);
    if (hasFocus()) {
        // A line in the label's colour just inside the edge, which reads on the fill as the label does.
        painter.setPen(QPen(label, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(2, 2, -2, -2), cornerRadius - 1, cornerRadius - 1);
    }
    painter.setPen(label);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

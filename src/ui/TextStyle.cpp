#include "ui/TextStyle.h"

#include "ui/Contrast.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace TextStyle {

namespace {

// The desktop type scale: each style's size over the body size (26, 22, 17, 13, 13, 12 and 10 over 13).
double scaleOf(Style style)
{
    switch (style) {
    case Style::largeTitle:
        return 26.0 / 13.0;
    case Style::title:
        return 22.0 / 13.0;
    case Style::title2:
        return 17.0 / 13.0;
    case Style::headline:
    case Style::body:
        return 1.0;
    case Style::callout:
        return 12.0 / 13.0;
    case Style::caption:
        return 10.0 / 13.0;
    }
    return 1.0;
}

} // namespace

QFont font(Style style, const QFont& body)
{
    QFont styled = body;
    const double scale = scaleOf(style);
    if (body.pointSizeF() > 0)
        styled.setPointSizeF(body.pointSizeF() * scale);
    else
        styled.setPixelSize(qRound(body.pixelSize() * scale));
    if (style == Style::headline)
        styled.setWeight(QFont::DemiBold);
    return styled;
}

void apply(QWidget* widget, Style style)
{
    widget->setFont(font(style, QApplication::font(widget)));
}

void applyBold(QWidget* widget, Style style)
{
    QFont bold = font(style, QApplication::font(widget));
    bold.setBold(true);
    widget->setFont(bold);
}

QColor secondaryColor(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    // Judged on the window tinted with a tenth of the text colour, so that it also reads on a box filled with a tint
    // of itself, as the controls box is.
    const QColor tinted = Contrast::blend(text, window, 0.1);
    return Contrast::atLeast(Contrast::blend(text, window, 0.5), tinted, Contrast::text);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void makeSecondary(QWidget* widget)
{
    setTextColor(widget, secondaryColor(widget->palette()));
}

} // namespace TextStyle

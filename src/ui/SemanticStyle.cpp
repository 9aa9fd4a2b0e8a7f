/*
 * Derives fonts and colours from the application's font and the palette in use. The font functions
 * share scaled(), which sets size and weight, and they read the application font at each call, so
 * a later change shows only in fonts fetched anew.
 */
#include "ui/SemanticStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace SemanticStyle {

namespace {

// The styles' sizes relative to the body text (13 points where these sizes come from).
constexpr double bodySize = 13;
constexpr double boxOpacity = 0.06;

QFont scaled(QFont font, double size, bool bold = false)
{
    // With a 10-point application font, size 17 gives 10 * 17 / 13, about 13.1 points.
    font.setPointSizeF(QApplication::font().pointSizeF() * size / bodySize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont title2()
{
    return scaled(QApplication::font(), 17, true);
}

QFont headline()
{
    return scaled(QApplication::font(), 13, true);
}

QFont callout()
{
    return scaled(QApplication::font(), 12);
}

QFont caption()
{
    return scaled(QApplication::font(), 10);
}

QFont monospaced()
{
    return scaled(QFontDatabase::systemFont(QFontDatabase::FixedFont), 11);
}

void makeSecondary(QWidget& widget)
{
    QPalette palette = widget.palette();
    // Only this widget's text role changes; its other colours are kept.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    widget.setPalette(palette);
}

QColor boxBackground(const QColor& under)
{
    // Black adds nothing, so scaling each channel by 0.94 is the whole blend: white becomes 0.94
    // grey. The result is opaque.
    const double kept = 1 - boxOpacity;
    return QColor::fromRgbF(static_cast<float>(under.redF() * kept), static_cast<float>(under.greenF() * kept),
                            static_cast<float>(under.blueF() * kept));
}

} // namespace SemanticStyle

#pragma once

#include <QColor>
#include <QFont>

class QPalette;
class QWidget;

// The semantic text styles of the window, each a size relative to the desktop's body font, so the window follows
// the font the user chose.
namespace TextStyle {

enum class Style { largeTitle, title, title2, headline, body, callout, caption };

QFont font(Style style, const QFont& body);
// Gives the widget the style's font, derived from the application's font for widgets of its kind.
void apply(QWidget* widget, Style style);
// The same in bold, as the game's name and the big buttons are written.
void applyBold(QWidget* widget, Style style);

// The colour of secondary labels: the text colour at half strength over the window, made just strong enough to read
// (4.5:1) there and on a light tint of itself, so it suits light and dark palettes alike.
QColor secondaryColor(const QPalette& palette);
void setTextColor(QWidget* widget, const QColor& color);
// Draws the widget's text in the secondary colour.
void makeSecondary(QWidget* widget);

} // namespace TextStyle

#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The text styles and colours the panels and sheets use, derived from the platform's body font and palette so that
// they follow the user's font size and theme.
namespace SemanticStyle {

QFont title2();
QFont headline();
QFont callout();
QFont caption();
// The platform's fixed-pitch font at the size the output boxes use.
QFont monospaced();

// Shows the widget's text in the colour of secondary labels.
void makeSecondary(QWidget& widget);
// The faint tint behind the output boxes: black at 6 % over `under`.
QColor boxBackground(const QColor& under);

} // namespace SemanticStyle

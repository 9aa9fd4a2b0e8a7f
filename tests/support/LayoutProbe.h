#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

// Looks at laid-out widgets the way a user would: whether each text can be read whole, whether anything sticks out
// of its window, and which way Tab goes. Each check returns what it found wrong, one line each, so that a test's
// QCOMPARE against an empty list shows the culprits.
namespace LayoutProbe {

// Makes the application's font `scale` times the size it had at the first call: a desktop set to larger text. Set it
// before the widgets are made, and back to 1 only when done with them (those without a font of their own follow).
void setTextScale(double scale);

// The visible labels, buttons and pop-up choices under `root` whose text does not fit their size: a label's text
// must fit its width on its lines (wrapped where it wraps) and its height, a button's text and icon the room inside
// its frame.
QStringList clippedTexts(const QWidget& root);
// The visible widgets under `area` that reach past its left or right edge.
QStringList outsideWidth(const QWidget& area);

// What `check` finds wrong once the window is laid out: a text that has just changed is laid out through posted
// layout requests, which may post more. Handles them and checks again until nothing is wrong, for at most 5 s.
QStringList onceLaidOut(const std::function<QStringList()>& check);

// The widgets in the order a reader meets them: top to bottom, then left to right, by their place in `root`.
QList<QWidget*> readingOrder(QList<QWidget*> widgets, const QWidget& root);
// The widgets that take the focus, in the order Tab visits them from the one that has it, once round.
QList<QWidget*> tabRound();

} // namespace LayoutProbe

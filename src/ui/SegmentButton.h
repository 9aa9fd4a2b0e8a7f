#pragma once

#include <QColor>
#include <QList>
#include <QPushButton>

// One choice of a row of choices, of which one is checked. The checked one is filled with the desktop's accent, moved
// until it stands apart at 3:1 from the fill the style paints for the others and its label reads on it at 4.5:1: the
// style's own look for a checked button is all but invisible in dark palettes.
class SegmentButton : public QPushButton
{
    Q_OBJECT
public:
    SegmentButton(const QString& text, QWidget* parent);

    // How the checked segment is painted, from the current palette and the style's unchecked look.
    QColor checkedFill() const;
    QColor checkedLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The shades of the fill the style paints for a segment that is not checked.
    QList<QColor> uncheckedFills() const;
    QColor labelOn(const QColor& fill) const;
};

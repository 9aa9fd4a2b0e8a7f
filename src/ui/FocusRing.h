#pragma once

#include <QObject>

class QWidget;

// A line just inside a widget's edges while it has the keyboard focus, for a control whose style shows none, such as
// a flat button drawn as a link. It stands out from the window at 3:1.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    // The ring lives as long as the widget.
    static void install(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* widget);
};

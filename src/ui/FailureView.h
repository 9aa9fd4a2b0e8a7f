#pragma once

#include "ui/FrameThrottle.h"

#include <QWidget>

class AppModel;
class LineListView;
class QLabel;
class QPushButton;
class QScrollArea;

// The main window's panel with the last failure report: the summary with its hint, the game's last lines, a Copy
// button and, after a graphics failure, a button that plays with compatibility graphics. A new report shows its last
// lines, and the window scrolls down to the panel if it lies below the fold. Hidden, taking no space, while the model
// holds no report. Give it a parent: it shows and hides itself.
class FailureView : public QWidget
{
    Q_OBJECT
public:
    explicit FailureView(AppModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QScrollArea* windowScroller() const;
    void bringIntoView();
    void stopRevealing();

    AppModel& m_model;
    QLabel* m_summary;
    LineListView* m_box;
    QPushButton* m_compatibility;
    FrameThrottle m_throttle;
    // Whether the window still scrolls to the panel as it is laid out.
    bool m_revealing = false;
};

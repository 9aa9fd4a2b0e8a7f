#pragma once

#include "ui/FrameThrottle.h"

#include <QDialog>

class AppModel;
class LineListView;

// The log sheet: the launcher's whole log, selectable, with Copy, Show Log Files and Close (the default button).
// Opened window-modal over the main window with open(). However fast lines arrive, its text is rebuilt at most once
// per frame, and never scrolls by itself.
class LogView : public QDialog
{
    Q_OBJECT
public:
    explicit LogView(AppModel& model, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void noteChange();
    void rebuild();

    AppModel& m_model;
    LineListView* m_box;
    FrameThrottle m_throttle;
    // The log's count of added lines when it was last shown.
    qint64 m_shownAdded = 0;
};

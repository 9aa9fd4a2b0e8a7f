#pragma once

#include <QWidget>

class AppModel;

// The main window's panel with the last failure report: the summary, the game's last lines and a Copy button.
// Hidden while the model holds no report.
class FailureView : public QWidget
{
    Q_OBJECT
public:
    explicit FailureView(AppModel& model, QWidget* parent = nullptr);
};

#pragma once

#include <QWidget>

class AppModel;
class QLabel;
class QProgressBar;
class QPushButton;
class StatusDot;

// The launcher's status: a coloured dot and a label, the current step, the progress with its bytes and speed and a
// Cancel button while downloading or setting up, and what the state asks of the user.
class StatusView : public QWidget
{
    Q_OBJECT
public:
    explicit StatusView(AppModel& model, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showModel();
    void showProgress();

    AppModel& m_model;
    StatusDot* m_dot;
    QLabel* m_label;
    QLabel* m_step;
    QWidget* m_progressGroup;
    QProgressBar* m_bar;
    QLabel* m_detail;
    QPushButton* m_cancel;
    QLabel* m_needs;
    QLabel* m_playing;
};

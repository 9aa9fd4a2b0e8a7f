#pragma once

#include <QWidget>

class AppModel;
class ProminentButton;
class QLabel;
class QPushButton;

// The big button under the status: Play, disabled while a download or the setup runs, or Stop while the game runs.
class PlayArea : public QWidget
{
    Q_OBJECT
public:
    explicit PlayArea(AppModel& model, QWidget* parent = nullptr);

    // Gives the keyboard focus to the button shown, so that Space presses it.
    void focusButton();

private:
    void showModel();

    AppModel& m_model;
    ProminentButton* m_play;
    QPushButton* m_stop;
    QLabel* m_downloadNote;
};

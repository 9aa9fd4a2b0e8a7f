#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <chrono>

class AppModel;
class ProminentButton;
class QLabel;
class QPushButton;

// The big button under the status: Play, disabled while a download or the setup runs, or Stop while the game runs.
// The keyboard focus stays with the window's main button: Play, Cancel while the work runs, Stop while the game runs.
class PlayArea : public QWidget
{
    Q_OBJECT
public:
    // Stop ignores presses this soon after it took Play's place: they were meant for Play.
    static constexpr std::chrono::milliseconds stopGuard { 1000 };

    explicit PlayArea(AppModel& model, QWidget* parent = nullptr);

    // Gives the keyboard focus to the main button, so that Space or Return presses it.
    void focusButton();
    // The status area's Cancel button, the main button while a download or the setup runs.
    void shareFocusWith(QPushButton* cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mainButton() const;
    void followFocus(QWidget* button, QEvent* event);
    void showModel();
    void stopUnlessJustShown();

    AppModel& m_model;
    ProminentButton* m_play;
    QPushButton* m_stop;
    QLabel* m_downloadNote;
    QPointer<QPushButton> m_cancel;
    // Whether one of the main buttons has the focus, or had it until it was hidden or disabled.
    bool m_mainFocused = false;
    QElapsedTimer m_sinceStopShown;
};

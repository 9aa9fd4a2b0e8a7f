#pragma once

#include <QDialog>

class AppModel;
class QLabel;

// The about sheet: what the launcher is, the game, copyrights and licences, the repository link, Done (the default
// button). Opened window-modal over the main window with open().
class AboutView : public QDialog
{
    Q_OBJECT
public:
    explicit AboutView(AppModel& model, QWidget* parent = nullptr);

private:
    QWidget* makeRepositoryLink();
    void showGameFacts();

    AppModel& m_model;
    QLabel* m_gameFacts;
};

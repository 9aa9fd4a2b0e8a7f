#pragma once

#include <QDialog>

class AppModel;

// The about sheet: what the launcher is, the game, copyrights and licences, the repository link, OK (the default
// button). Opened window-modal over the main window with open().
class AboutView : public QDialog
{
    Q_OBJECT
public:
    explicit AboutView(AppModel& model, QWidget* parent = nullptr);
};

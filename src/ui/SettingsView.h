#pragma once

#include <QDialog>

class AppModel;

// The settings sheet: window mode and size, the maintenance buttons, Done (the default button).
// Opened window-modal over the main window with open().
class SettingsView : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);
};

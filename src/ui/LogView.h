#pragma once

#include <QDialog>

class AppModel;

// The log sheet: the launcher's whole log, selectable, with Copy and Close (the default button).
// Opened window-modal over the main window with open().
class LogView : public QDialog
{
    Q_OBJECT
public:
    explicit LogView(AppModel& model, QWidget* parent = nullptr);
};

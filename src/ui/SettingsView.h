#pragma once

#include <QDialog>
#include <functional>

class AppModel;
class FolderSizeProbe;
class QButtonGroup;
class QComboBox;
class QPushButton;

// The settings sheet: window mode and size, the maintenance buttons, Done (the default button).
// Opened window-modal over the main window with open().
class SettingsView : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeWindowModeControl();
    QComboBox* makeResolutionControl();
    QPushButton* maintenanceButton(const QString& text, std::function<void()> action);
    void showWindowMode();
    void showResolution();
    void enableMaintenance();
    void measureAgain();
    void showFolderSize(qint64 bytes);

    AppModel& m_model;
    QButtonGroup* m_windowMode;
    QComboBox* m_resolution = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_reinstall = nullptr;
    QPushButton* m_remove = nullptr;
    FolderSizeProbe* m_folderSize;
};

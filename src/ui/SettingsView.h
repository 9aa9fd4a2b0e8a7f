#pragma once

#include <QDialog>
#include <functional>

class AppModel;
class FolderSizeProbe;
class QButtonGroup;
class QComboBox;
class QPushButton;

// The settings sheet: window mode and size, the graphics driver, the maintenance buttons, Done (the default button).
// Opened window-modal over the main window with open().
class SettingsView : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* segmentedControl(const QString& name, QButtonGroup* group, const QStringList& segments);
    QComboBox* makeResolutionControl();
    QPushButton* maintenanceButton(const QString& text, std::function<void()> action);
    void showWindowMode();
    void showResolution();
    void showGraphics();
    void enableMaintenance();
    void measureAgain();
    void showFolderSize(qint64 bytes);

    AppModel& m_model;
    QButtonGroup* m_windowMode;
    QButtonGroup* m_graphics;
    QComboBox* m_resolution = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_reinstall = nullptr;
    QPushButton* m_remove = nullptr;
    FolderSizeProbe* m_folderSize;
};

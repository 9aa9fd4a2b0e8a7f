#pragma once

#include <QDialog>
#include <functional>

class AppModel;
class FolderSizeProbe;
class QButtonGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The settings sheet: window mode and size, the graphics driver, the maintenance buttons, the check of the installed
// files with its progress, what it found and Repair, and Done (the default button). Opened window-modal over the main
// window with open(); a check still running when it closes is cancelled, since the sheet is where it shows.
class SettingsView : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* segmentedControl(const QString& name, QButtonGroup* group, const QStringList& segments);
    QComboBox* makeResolutionControl();
    QPushButton* maintenanceButton(const QString& text, std::function<void()> action);
    QWidget* makeCheckProgress();
    QWidget* makeCheckResult();
    void startCheck();
    void showFileCheck();
    void showCheckProgress();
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
    QPushButton* m_check = nullptr;
    QWidget* m_checkProgress = nullptr;
    QProgressBar* m_checkBar = nullptr;
    QPushButton* m_checkCancel = nullptr;
    QWidget* m_checkResult = nullptr;
    QLabel* m_checkSummary = nullptr;
    QPushButton* m_repair = nullptr;
    bool m_focusAfterCheck = false;
    FolderSizeProbe* m_folderSize;
};

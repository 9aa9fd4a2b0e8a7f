#pragma once

#include <QWidget>

class AppModel;
class ContentView;
class QSessionManager;

// The launcher's one window, titled "Tarvel", with the launcher's icon. It can be made as small as 560 × 440, which
// fits a laptop screen at 125 % or a full-HD one at 200 % with the desktop's panels, and its content scrolls then.
// Every way of quitting (the Quit shortcut, closing the window, the desktop session ending) asks the model's quit
// confirmation first.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize { 560, 440 };

    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);

    // Whether the application may end now. A yes is kept: the window that closes once the user agreed does not ask
    // again.
    bool confirmQuit();
    // For the desktop session's request to save before it ends: refuses the logout only when the user keeps the
    // launcher open.
    void commitSession(QSessionManager& manager);

    // The narrowest width, as high as the whole content is there; the window opens at this size where the screen has
    // room for it.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLauncherIcon();
    void addQuitShortcut();

    AppModel& m_model;
    ContentView* m_content;
    bool m_quitConfirmed = false;
    bool m_shown = false;
};

#include "ui/MainWindow.h"

#include "core/AppModel.h"
#include "ui/ContentView.h"
#include "ui/FirstFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QSessionManager>
#include <QVBoxLayout>

MainWindow::MainWindow(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_content(new ContentView(model, this))
{
    setWindowTitle(QStringLiteral("Tarvel"));
    // On a top-level window this is also the size hint the window manager enforces.
    setMinimumSize(minimumContentSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    addQuitShortcut();
}

QSize MainWindow::sizeHint() const
{
    const int width = minimumContentSize.width();
    return { width, m_content->fullHeight(width) };
}

void MainWindow::showLauncherIcon()
{
    // The icon the desktop entry names, from the icon theme; the one built into the program where no theme has it.
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral(TARVEL_APP_ID), QIcon(QStringLiteral(":/icons/" TARVEL_APP_ID ".svg"))));
}

void MainWindow::addQuitShortcut()
{
    auto* quit = new QAction(tr("Quit"), this);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    // Some platforms name no Quit keys (the offscreen one, Windows): Ctrl+Q, as on the Linux desktops, then.
    if (keys.isEmpty())
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(keys);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    // Closing is what asks: the shortcut and the window's close button take the same road.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
}

bool MainWindow::confirmQuit()
{
    if (!m_quitConfirmed)
        m_quitConfirmed = m_model.confirmQuit();
    return m_quitConfirmed;
}

void MainWindow::commitSession(QSessionManager& manager)
{
    if (!manager.allowsInteraction()) {
        // The session ends without letting anyone be asked: stop the work so that the game ends cleanly.
        m_quitConfirmed = true;
        m_model.cancel();
        return;
    }
    const bool quit = confirmQuit();
    manager.release();
    if (!quit)
        manager.cancel();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (confirmQuit())
        event->accept();
    else
        event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_content->focusPlayArea();
    // Looking the icon up in the theme and drawing it at the sizes the window system takes costs as much as a
    // quarter of the start, and the first frame does not show it.
    FirstFrame::then(*this, [this] { showLauncherIcon(); });
}

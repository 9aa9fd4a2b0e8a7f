/*
 * Puts text on the clipboard, asks the user questions, selects items in the file browser and opens
 * links, all through Qt. Showing an item has one form per platform: macOS starts its open command,
 * while elsewhere the file manager is asked over the session bus and the parent folder is opened
 * when that fails. The alert waits for the user; the bus answer arrives later through the event
 * loop.
 */
#include "ui/WidgetsDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#ifdef Q_OS_MACOS
#include <QProcess>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif

namespace {

#ifdef Q_OS_MACOS
void showItem(const QString& path)
{
    QProcess::startDetached("/usr/bin/open", { "-R", path });
}
#else
// Long enough for a file manager that the bus starts on demand to answer.
constexpr int showItemsTimeoutMs = 5000;

// Loses the selection but needs no file manager on the bus.
void openParentFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void showItem(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus the pending call is already failed and its watcher would never report it.
    if (!bus.isConnected()) {
        openParentFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) } << QString();
    // The watcher outlives this call, so the application owns it until the answer comes; the path
    // is captured by value for the same reason.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, showItemsTimeoutMs), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openParentFolder(path);
        finished->deleteLater();
    });
}
#endif

} // namespace

void WidgetsDesktop::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// Returns the clicked button's place in alert.buttons, or -1 when it is none of them, as with the
// Ok added to an alert without buttons. For a destructive alert with Delete and Cancel, Delete
// gets the destructive role, Cancel is the default, and choosing Cancel returns 1.
int WidgetsDesktop::showAlert(const Alert& alert)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    QList<QAbstractButton*> buttons;
    const QMessageBox::ButtonRole firstRole
        = alert.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole;
    for (const QString& title : alert.buttons)
        buttons.append(box.addButton(title, buttons.isEmpty() ? firstRole : QMessageBox::RejectRole));
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    else
        // Return must never destroy: a destructive alert's default is the button that keeps everything.
        box.setDefaultButton(qobject_cast<QPushButton*>(alert.destructive ? buttons.last() : buttons.first()));
    box.exec();
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

void WidgetsDesktop::revealInFileBrowser(const QString& path)
{
    showItem(path);
}

void WidgetsDesktop::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

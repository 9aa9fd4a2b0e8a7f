#pragma once

#include <QString>
#include <QStringList>

class Desktop;
class LogStore;
class ViewState;

// The settings sheet's and the window's actions on what the launcher keeps: copies for the clipboard, the files
// shown in the file manager, and what is removed to set up again or to remove everything.
class Maintenance
{
public:
    Maintenance(ViewState& view, LogStore& log, Desktop& desktop);

    void copyFailure();
    void copyLog();
    // Removes `folders` of the launcher folder and the import markers made with what they held.
    void forget(const QStringList& folders);
    // Asks, then deletes the launcher's data; whether it did.
    bool removeEverything();
    void revealLauncherFolder();
    void showSaves(const QString& savesFolder);

private:
    ViewState& m_view;
    LogStore& m_log;
    Desktop& m_desktop;
};

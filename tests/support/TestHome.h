#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME at a fresh temporary folder and puts Qt's standard paths in test mode, with settings kept in a file
// there, so no test touches the real user's files on any platform (on macOS the standard paths and the native
// settings do not follow HOME). The XDG folders are set to the same places, for the child programs a test runs, and
// the temporary folder is one of the home's own.
// Made before QApplication and before the first settings access, which caches the configuration folder.
class TestHome
{
public:
    TestHome();

    QString path() const { return m_dir.path(); }
    QString dataHome() const;
    QString configHome() const;

private:
    QTemporaryDir m_dir;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder, so no test touches the real user's files.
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

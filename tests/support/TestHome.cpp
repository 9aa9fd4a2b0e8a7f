/*
 * Redirects the process's environment and Qt's paths to the temporary home, which goes away with
 * the object's QTemporaryDir.
 */
#include "TestHome.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

TestHome::TestHome()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary home folder");
    qputenv("HOME", m_dir.path().toUtf8());
    // HOME and test mode both decide what dataHome() and configHome() give, so they are set before
    // the first call; the XDG variables then repeat those answers.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QDir().mkpath(dataHome());
    QDir().mkpath(configHome());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + "/.cache").toUtf8());
    // A temporary folder of the test's own, so what a test leaves there is its own doing.
    QDir().mkpath(m_dir.path() + "/tmp");
    qputenv("TMPDIR", (m_dir.path() + "/tmp").toUtf8());
}

QString TestHome::dataHome() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString TestHome::configHome() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

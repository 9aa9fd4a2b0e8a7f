#include "TestHome.h"

#include <QDir>

TestHome::TestHome()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary home folder");
    QDir().mkpath(dataHome());
    QDir().mkpath(configHome());
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + "/.cache").toUtf8());
}

QString TestHome::dataHome() const
{
    return m_dir.path() + "/.local/share";
}

QString TestHome::configHome() const
{
    return m_dir.path() + "/.config";
}

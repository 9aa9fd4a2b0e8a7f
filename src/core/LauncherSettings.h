#pragma once

#include "core/ResolutionChoice.h"

#include <QObject>
#include <QStringList>

// The player's two settings, read from the platform's settings store at start and written to it on every change.
class LauncherSettings : public QObject
{
    Q_OBJECT

public:
    explicit LauncherSettings(QObject* parent = nullptr);

    bool fullscreen() const { return m_fullscreen; }
    ResolutionChoice resolution() const { return m_resolution; }
    void setFullscreen(bool on);
    void setResolution(ResolutionChoice choice);

    // The engine's window arguments for these settings, after the project's.
    QStringList playArguments(const QString& project) const;

signals:
    void fullscreenChanged();
    void resolutionChanged();

private:
    bool m_fullscreen = false;
    ResolutionChoice m_resolution;
};

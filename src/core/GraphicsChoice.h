#pragma once

#include "base/HostPlatform.h"
#include "core/FailureReport.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Which graphics driver the engine starts with: its own choice (Vulkan for a Godot 4 game), or the OpenGL 3 driver
// that the engine names when the Vulkan version it needs is missing. The player's setting lives in the settings
// store; after a graphics failure the failure panel offers one start with compatibility graphics, and that start
// staying open is what makes the choice stick.
class GraphicsChoice : public QObject
{
    Q_OBJECT

public:
    enum class Mode { automatic, compatibility };
    Q_ENUM(Mode)

    // How one start of the game picks its driver.
    enum class Start { asChosen, compatibilityTrial };

    explicit GraphicsChoice(QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    // Writes the setting to the store, also when it did not change.
    void setMode(Mode mode);

    // What the store keeps; any other stored text reads as automatic.
    static QString rawValue(Mode mode);
    static Mode fromRawValue(const QString& text);

    // Whether the failure panel offers a start with compatibility graphics for this report: the hint blames the
    // graphics system, and the failed start was not already one with compatibility graphics.
    static bool offeredFor(const FailureReport& report, const HostPlatform& platform = HostPlatform::current());

    // The start of the game that begins now; what follows is about it.
    void beginStart(Start start);
    // The engine arguments it adds, which come after the window arguments.
    QStringList arguments() const;
    // The start stayed open: a trial start remembers compatibility graphics.
    void startStayedOpen();
    // The failure report's summary for its failure: with compatibility graphics it says so, and then the panel offers
    // them no more.
    QString failedSummary(const QString& reportSummary) const;

signals:
    void modeChanged();

private:
    Mode m_mode = Mode::automatic;
    Start m_start = Start::asChosen;
    bool m_startUsesCompatibility = false;
};

/*
 * Keeps the player's graphics setting and, separately, the driver decision for the current start.
 * beginStart() fixes that decision, and the arguments and failure text follow it. A trial start
 * uses compatibility graphics without changing the setting until it has stayed open.
 */
#include "core/GraphicsChoice.h"

#include "core/SettingsStore.h"

namespace {

const QString graphicsKey = QStringLiteral("graphics");

} // namespace

GraphicsChoice::GraphicsChoice(QObject* parent)
    : QObject(parent)
    // Read without writing back, as the window size is: an unknown stored text stays until the player picks.
    , m_mode(fromRawValue(SettingsStore::open().value(graphicsKey).toString()))
{ }

void GraphicsChoice::setMode(Mode mode)
{
    // Written before the equality test, so picking automatic also replaces an unknown stored text
    // that was merely read as automatic.
    SettingsStore::open().setValue(graphicsKey, rawValue(mode));
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

QString GraphicsChoice::rawValue(Mode mode)
{
    return mode == Mode::compatibility ? QStringLiteral("compatibility") : QStringLiteral("automatic");
}

GraphicsChoice::Mode GraphicsChoice::fromRawValue(const QString& text)
{
    return text == rawValue(Mode::compatibility) ? Mode::compatibility : Mode::automatic;
}

bool GraphicsChoice::offeredFor(const FailureReport& report, const HostPlatform& platform)
{
    // The summary ends with its hint, unless the start already had compatibility graphics.
    return report.summary.endsWith(platform.graphicsHint());
}

void GraphicsChoice::beginStart(Start start)
{
    m_start = start;
    // Decided once per start, so a later change of the setting does not alter what this start's
    // failure text says.
    m_startUsesCompatibility = start == Start::compatibilityTrial || m_mode == Mode::compatibility;
}

QStringList GraphicsChoice::arguments() const
{
    if (!m_startUsesCompatibility)
        return {};
    return { QStringLiteral("--rendering-driver"), QStringLiteral("opengl3") };
}

void GraphicsChoice::startStayedOpen()
{
    if (m_start == Start::compatibilityTrial)
        setMode(Mode::compatibility);
}

QString GraphicsChoice::failedSummary(const QString& reportSummary) const
{
    // The added suffix means the summary no longer ends with the hint, which is what makes
    // offeredFor() refuse.
    return m_startUsesCompatibility ? tr("%1 (also with compatibility graphics)").arg(reportSummary) : reportSummary;
}

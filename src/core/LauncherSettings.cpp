/*
 * Holds the player's window settings and turns them into engine arguments. The constructor loads
 * them from the store, and each setter writes to the store first, then signals only if the value
 * in memory changed. playArguments() works from memory and does not read the store again.
 */
#include "core/LauncherSettings.h"

#include "core/SettingsStore.h"

namespace {

const QString fullscreenKey = QStringLiteral("fullscreen");
const QString resolutionKey = QStringLiteral("resolution");

// The native store may give back a boolean as text; anything unrecognised counts as off.
bool storedBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // " TRUE " and "1" count as on; "yes" and a missing value, which gives empty text, count as
    // off.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

} // namespace

LauncherSettings::LauncherSettings(QObject* parent)
    : QObject(parent)
{
    // Read without writing back: an unknown stored size stays in the store until the user picks one.
    QSettings settings = SettingsStore::open();
    m_fullscreen = storedBoolean(settings.value(fullscreenKey));
    const QString storedSize = settings.value(resolutionKey, QString()).toString();
    // Unrecognised text falls back to the game's default in memory only.
    m_resolution = ResolutionChoice::fromRawValue(storedSize).value_or(ResolutionChoice::gameDefault);
}

void LauncherSettings::setFullscreen(bool on)
{
    SettingsStore::open().setValue(fullscreenKey, on);
    if (m_fullscreen == on)
        return;
    m_fullscreen = on;
    emit fullscreenChanged();
}

void LauncherSettings::setResolution(ResolutionChoice choice)
{
    // Stored even when the choice is equal, which replaces an unknown text that had been read as
    // the default.
    SettingsStore::open().setValue(resolutionKey, choice.rawValue());
    if (m_resolution == choice)
        return;
    m_resolution = choice;
    emit resolutionChanged();
}

QStringList LauncherSettings::playArguments(const QString& project) const
{
    QStringList arguments { QStringLiteral("--path"), project,
                            m_fullscreen ? QStringLiteral("--fullscreen") : QStringLiteral("--windowed") };
    // Added in fullscreen as well as windowed mode, whenever the choice has an argument.
    if (const std::optional<QString> size = m_resolution.argument())
        arguments << QStringLiteral("--resolution") << *size;
    return arguments;
}

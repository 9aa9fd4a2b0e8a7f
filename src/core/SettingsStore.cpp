#include "core/SettingsStore.h"

namespace SettingsStore {

QSettings open()
{
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("Tarvel"),
                     QStringLiteral("Tarvel Launcher")); // not translated: it names the settings file
}

} // namespace SettingsStore

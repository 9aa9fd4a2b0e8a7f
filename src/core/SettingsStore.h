#pragma once

#include <QSettings>

namespace SettingsStore {

// The per-user store of the settings, in the application's default settings format (the platform's native
// one, unless a test chose a file format that follows its temporary home).
QSettings open();

} // namespace SettingsStore

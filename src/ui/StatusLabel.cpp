/*
 * Maps each kind of state to a short translated text. These are free functions without a tr() of
 * their own, so the translation context is spelled out in each call; it has to match the context
 * in the translation files.
 */
#include "ui/StatusLabel.h"

#include <QCoreApplication>

namespace StatusLabel {

QString text(const AppState& state)
{
    switch (state.kind) {
    case AppState::Kind::notDownloaded:
        return QCoreApplication::translate("StatusLabel", "Not downloaded");
    case AppState::Kind::ready:
        return QCoreApplication::translate("StatusLabel", "Ready");
    case AppState::Kind::needs:
        return QCoreApplication::translate("StatusLabel", "Needs something");
    case AppState::Kind::downloading:
        return QCoreApplication::translate("StatusLabel", "Downloading");
    case AppState::Kind::settingUp:
        return QCoreApplication::translate("StatusLabel", "Setting up");
    case AppState::Kind::starting:
        return QCoreApplication::translate("StatusLabel", "Starting…");
    case AppState::Kind::playing:
        return QCoreApplication::translate("StatusLabel", "Playing");
    }
    // Reached only by a value that is none of the kinds above; the label is then empty.
    return {};
}

} // namespace StatusLabel

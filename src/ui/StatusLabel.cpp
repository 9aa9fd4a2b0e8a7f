#include "ui/StatusLabel.h"

namespace StatusLabel {

QString text(const AppState& state)
{
    switch (state.kind) {
    case AppState::Kind::notDownloaded:
        return QStringLiteral("Not downloaded");
    case AppState::Kind::ready:
        return QStringLiteral("Ready");
    case AppState::Kind::needs:
        return QStringLiteral("Needs something");
    case AppState::Kind::downloading:
        return QStringLiteral("Downloading");
    case AppState::Kind::settingUp:
        return QStringLiteral("Setting up");
    case AppState::Kind::starting:
        return QStringLiteral("Starting…");
    case AppState::Kind::playing:
        return QStringLiteral("Playing");
    }
    return {};
}

} // namespace StatusLabel

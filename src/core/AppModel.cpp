#include "core/AppModel.h"
#include "base/LauncherFolder.h"

#include "core/SavesFolder.h"
#include "core/SettingsStore.h"
#include "downloads/FileSystem.h"

namespace {

const QString fullscreenKey = QStringLiteral("fullscreen");
const QString resolutionKey = QStringLiteral("resolution");
// Far more than any game's description; the file is read whole at every start.
constexpr qint64 largestCachedInfo = 1024 * 1024;

// The native store may give back a boolean as text; anything unrecognised counts as off.
bool storedBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

// Observers hear of a property only when its value really changes.
template<class T> bool assignChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

AppModel::AppModel(Desktop& desktop, CodeHost codeHost, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_codeHost(std::move(codeHost))
    , m_repo(m_codeHost)
    , m_engines(m_codeHost)
{
    m_progressClock.start();
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &AppModel::showWaiting);
    loadSettings();
    loadCachedInfo();
    refreshState();
}

void AppModel::loadSettings()
{
    // Read without writing back: an unknown stored size stays in the store until the user picks one.
    QSettings settings = SettingsStore::open();
    m_fullscreen = storedBoolean(settings.value(fullscreenKey));
    const QString storedSize = settings.value(resolutionKey, QString()).toString();
    m_resolution = ResolutionChoice::fromRawValue(storedSize).value_or(ResolutionChoice::gameDefault);
}

void AppModel::loadCachedInfo()
{
    // A larger file, or anything but a regular file, counts as a description that cannot be decoded.
    const auto bytes = FileSystem::readRegular(LauncherFolder::infoJson(), largestCachedInfo);
    if (bytes) {
        if (auto cached = ProjectInfo::fromJson(*bytes))
            m_info = std::move(*cached);
    }
}

void AppModel::setFullscreen(bool on)
{
    const bool changed = assignChanged(m_fullscreen, on);
    SettingsStore::open().setValue(fullscreenKey, on);
    if (changed)
        emit fullscreenChanged();
}

void AppModel::setResolution(ResolutionChoice choice)
{
    const bool changed = assignChanged(m_resolution, choice);
    SettingsStore::open().setValue(resolutionKey, choice.rawValue());
    if (changed)
        emit resolutionChanged();
}

bool AppModel::gameRunning() const
{
    return m_state.is(AppState::Kind::starting) || m_state.is(AppState::Kind::playing);
}

bool AppModel::canCancel() const
{
    return m_state.is(AppState::Kind::downloading) || m_state.is(AppState::Kind::settingUp);
}

QString AppModel::savesFolder() const
{
    return SavesFolder::location(m_info.name);
}

void AppModel::setState(AppState state)
{
    if (assignChanged(m_state, std::move(state)))
        emit stateChanged();
}

void AppModel::setStepText(QString text)
{
    if (assignChanged(m_stepText, std::move(text)))
        emit stepTextChanged();
}

void AppModel::setProgress(std::optional<double> fraction)
{
    if (assignChanged(m_progress, fraction))
        emit progressChanged();
}

void AppModel::setDetail(QString text)
{
    if (assignChanged(m_detail, std::move(text)))
        emit detailChanged();
}

void AppModel::setFailure(std::optional<FailureReport> report)
{
    if (assignChanged(m_failure, std::move(report)))
        emit failureChanged();
}

void AppModel::setInfo(ProjectInfo info)
{
    if (assignChanged(m_info, std::move(info)))
        emit infoChanged();
}

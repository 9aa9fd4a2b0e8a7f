#pragma once

#include "base/CancelToken.h"
#include "base/HostPlatform.h"
#include "core/GraphicsChoice.h"
#include "core/SetupPipeline.h"
#include "processes/GameRunner.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

class Desktop;
class LogStore;
class RunReports;
class ViewState;

// One start of the game: shows it starting and open, and when it ends judges how: stopped, closed normally, or a
// failure with a report in plain words.
class GameSession : public QObject
{
    Q_OBJECT

public:
    GameSession(ViewState& view, RunReports& reports, LogStore& log, Desktop& desktop, GraphicsChoice& graphics,
                QObject* parent = nullptr);

    // Starts the game with the window arguments and the graphics driver `graphics` picks. Returns once the game has
    // ended and its end is shown. A tripped token stops the game; one tripped before the engine started throws
    // Cancelled.
    QCoro::Task<> play(ReadyGame game, QStringList windowArguments, GraphicsChoice::Start graphics, CancelToken cancel);
    // Whether the game still runs a while after it was asked to stop.
    bool stopIgnored() const { return m_runner.stopIgnored(); }
    // Asks whether to force a game that ignores Stop, and does it when told to.
    void offerForceStop();

    // The hint of a failure report, from keywords in the game's last lines.
    static QString plainHint(const QStringList& lines, const HostPlatform& platform = HostPlatform::current());

private:
    void judgeEnd(const PlayResult& result);

    ViewState& m_view;
    RunReports& m_reports;
    LogStore& m_log;
    Desktop& m_desktop;
    GraphicsChoice& m_graphics;
    GameRunner m_runner;
};

#include "core/AppModel.h"

#include "core/MainThread.h"
#include "downloads/DownloadTimings.h"

#include <QPointer>

ProgressCallback AppModel::progressHandler()
{
    m_progressText.restart();
    // Timed from now, so that a server that never answers is seen waited for as well.
    m_silence.start(DownloadTimings::current().silenceShown);
    return [model = QPointer<AppModel>(this)](qint64 received, qint64 expected, double bytesPerSecond) {
        MainThread::post(model, [model, received, expected, bytesPerSecond] {
            if (model)
                model->updateProgress(received, expected, bytesPerSecond);
        });
    };
}

LineCallback AppModel::lineSink()
{
    return [log = QPointer<LogStore>(&m_log)](const QString& line) {
        MainThread::post(log, [log, line] {
            if (log)
                log->append(line);
        });
    };
}

void AppModel::updateProgress(qint64 received, qint64 expected, double bytesPerSecond)
{
    if (expected < 1)
        setProgress(std::nullopt);
    else
        setProgress(static_cast<double>(received) / static_cast<double>(expected));
    const std::chrono::milliseconds now(m_progressClock.elapsed());
    if (const std::optional<QString> text = m_progressText.report(now, received, expected, bytesPerSecond))
        setDetail(*text);
    // No report comes while nothing arrives: the silence is timed here.
    m_silence.start(DownloadTimings::current().silenceShown);
}

void AppModel::showWaiting()
{
    // Unpacking and checking come after the last byte: no server is waited for then.
    if (!m_repo.transferring() && !m_engines.transferring())
        return;
    if (const std::optional<QString> text = m_progressText.waiting())
        setDetail(*text);
}

void AppModel::showRetry(const QString& notice)
{
    m_progressText.retrying();
    setDetail(notice);
    appendLauncherLine(notice);
}

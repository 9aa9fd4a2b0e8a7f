#include "core/AppModel.h"

#include "core/MainThread.h"
#include "downloads/ByteCount.h"

#include <QPointer>

ProgressCallback AppModel::progressHandler()
{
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
    const QString receivedText = ByteCount::format(received);
    const QString speedText = ByteCount::format(static_cast<qint64>(bytesPerSecond)) + QStringLiteral("/s");
    QString text = receivedText;
    if (expected < 1) {
        setProgress(std::nullopt);
    } else {
        setProgress(static_cast<double>(received) / static_cast<double>(expected));
        text += QStringLiteral(" of ") + ByteCount::format(expected);
    }
    setDetail(text + QStringLiteral(" · ") + speedText);
}

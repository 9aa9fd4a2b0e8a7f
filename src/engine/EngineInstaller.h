#pragma once

#include "base/Callbacks.h"
#include "base/CancelToken.h"
#include "downloads/CodeHost.h"
#include "downloads/FileDownloader.h"
#include "engine/EngineSpec.h"

#include <QCoroTask>
#include <QObject>

// Installs an engine build verified against the official checksum list.
class EngineInstaller : public QObject
{
    Q_OBJECT
public:
    explicit EngineInstaller(CodeHost codeHost = {}, QObject* parent = nullptr);

    // The file's SHA-512 digest in lower-case hexadecimal, read in 4 MiB chunks. Throws PlatformError.
    static QString sha512(const QString& path);

    // Fetches the checksum list, downloads the build's archive, verifies it, unpacks it into the build's folder and
    // returns its program. An archive that fails verification after a resumed download is downloaded once more from
    // its start before the mismatch is reported. Throws SetupError, the download's errors, or Cancelled once
    // `cancel` is tripped: at once during a transfer, otherwise after the step under way.
    QCoro::Task<QString> install(EngineSpec spec, ProgressCallback progress, StatusCallback status, LineCallback log,
                                 CancelToken cancel);
    // Told of every retry of a transfer, before its wait.
    void setOnRetry(LineCallback onRetry);
    bool transferring() const { return m_downloader.transferring(); }

private:
    QCoro::Task<QString> fetchExpectedDigest(EngineSpec spec, QString zipName, StatusCallback status,
                                             CancelToken cancel);
    struct Checked
    {
        bool resumed = false;
        bool matches = false;
    };
    QCoro::Task<> downloadVerified(QUrl address, QString archive, QString expected, EngineSpec spec,
                                   StatusCallback status, LineCallback log, CancelToken cancel);
    QCoro::Task<Checked> downloadChecked(QUrl address, QString archive, QString expected, StatusCallback status,
                                         CancelToken cancel);
    QCoro::Task<> unpack(QString archive, EngineSpec spec, StatusCallback status, LineCallback log, CancelToken cancel);

    CodeHost m_codeHost;
    FileDownloader m_downloader;
};

#pragma once

#include "base/Callbacks.h"
#include "base/HostPlatform.h"
#include "downloads/CodeHost.h"
#include "downloads/FileDownloader.h"
#include "engine/EngineSpec.h"
#include "project/ProjectInfo.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <optional>

// Chooses the engine build a project needs, finds an installed one, and installs one verified against the
// official checksum list.
class EngineManager : public QObject
{
    Q_OBJECT
public:
    explicit EngineManager(CodeHost codeHost = {}, QObject* parent = nullptr);

    // Throws SetupError when the project cannot run on any build this launcher offers.
    static EngineSpec spec(const ProjectInfo& info);
    // The installed build's program, when there is one the user may execute and neither it nor a folder on the way
    // from the build's folder (included) is a link.
    static std::optional<QString> binary(const EngineSpec& spec,
                                         const HostPlatform& platform = HostPlatform::current());
    // The file's SHA-512 digest in lower-case hexadecimal, read in 4 MiB chunks. Throws PlatformError.
    static QString sha512(const QString& path);

    // Fetches the checksum list, downloads the build's archive, verifies it, unpacks it into the build's folder and
    // returns its program. An archive that fails verification after a resumed download is downloaded once more from
    // its start before the mismatch is reported. Throws SetupError, the download's errors, or Cancelled.
    QCoro::Task<QString> install(EngineSpec spec, ProgressCallback progress, StatusCallback status, LineCallback log);
    // Told of every retry of a transfer, before its wait.
    void setOnRetry(LineCallback onRetry);
    bool transferring() const { return m_downloader.transferring(); }
    // Ends a running install: its transfer at once, otherwise at its next step.
    void cancel();

private:
    QCoro::Task<QString> fetchExpectedDigest(EngineSpec spec, QString zipName, StatusCallback status);
    QCoro::Task<> downloadVerified(QUrl address, QString archive, QString expected, EngineSpec spec,
                                   StatusCallback status, LineCallback log);
    QCoro::Task<bool> matchesDigest(QString archive, QString expected, StatusCallback status);
    QCoro::Task<> unpack(QString archive, EngineSpec spec, StatusCallback status, LineCallback log);
    void throwIfCancelled() const;

    CodeHost m_codeHost;
    FileDownloader m_downloader;
    bool m_cancelRequested = false;
};

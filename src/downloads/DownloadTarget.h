#pragma once

#include <QString>
#include <QUrl>

// Where the download of one address goes: the launcher folder's "Downloads" folder, under a name made from the
// address, so that a later download of the same address finds what an interrupted one left beside it (see
// PartialDownload), and so that it is on the disk it is unpacked onto. The complete file is removed with this object,
// when the step that unpacks it ends however it ends; a partial one stays for the next attempt.
class DownloadTarget
{
public:
    // Creates the folder; throws PlatformError.
    explicit DownloadTarget(const QUrl& address);
    ~DownloadTarget();
    DownloadTarget(const DownloadTarget&) = delete;
    DownloadTarget& operator=(const DownloadTarget&) = delete;

    QString path() const { return m_path; }

    static QString folder();

private:
    QString m_path;
};

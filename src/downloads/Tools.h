#pragma once

#include "base/HostPlatform.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Tools {

// How the host's archive tool is started to unpack one archive.
struct UnzipCommand
{
    QString program;
    QStringList arguments;
    // Added to the environment the tool inherits.
    QList<QPair<QString, QString>> environment;

    friend bool operator==(const UnzipCommand&, const UnzipCommand&) = default;
};

UnzipCommand unzipCommand(const HostPlatform& platform, const QString& archive, const QString& destination);
// What the user reads when the archive tool ends with a non-zero status.
QString unzipFailure(const HostPlatform& platform, int status);

// Throws SetupError (`incompleteArchive`) unless the file ends with a zip's closing record: a download cut short
// where nothing could tell is caught here, since the archive tool would unpack the entries it finds and succeed.
// Throws PlatformError when the file cannot be read.
void checkComplete(const QString& archive);
// The same judgement without the errors: false for a file that cannot be read. The wholeness check of every zip
// download.
bool endsWithEndRecord(const QString& archive);
QString incompleteArchive();

// Unpacks the zip into the destination, which is created first; files already there stay unless the archive
// replaces them. Throws PlatformError when the folder cannot be made or the tool cannot start, SetupError when
// the tool fails. The disk must have room for the entries the zip's directory lists (see ZipDirectory), or it
// fails at once with the disk-space sentence; a disk that fills up meanwhile fails with it too, and the
// destination is then removed with everything in it.
QCoro::Task<> unzip(QString archive, QString destination);

} // namespace Tools

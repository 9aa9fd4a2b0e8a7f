#pragma once

#include "ProgramLike.h"
#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/CodeHost.h"
#include "engine/EngineInstaller.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// Engine archives for the install benchmarks, laid out as the official single-file Linux archive: one large program.
namespace BenchArchive {

enum class Content {
    // Program-like bytes, deflated as the official archives are (to about 28 %).
    programLike,
    // Random bytes, stored: an archive as large as its program, unpacked by copying.
    randomStored,
};

struct Made
{
    QString program;
    qint64 size = 0;
    // The program's SHA-512, to hold the installed copy against.
    QString digest;
};

inline void writeProgram(const QString& program, qint64 size, Content content)
{
    constexpr qint64 piece = 4 * 1024 * 1024;
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(program));
    ProgramLike programLike(2024);
    QRandomGenerator random(100);
    std::vector<quint32> words(piece / sizeof(quint32));
    for (qint64 written = 0; written < size; written += piece) {
        const qint64 length = std::min(piece, size - written);
        QByteArray bytes;
        if (content == Content::programLike) {
            bytes = programLike.next(length);
        } else {
            random.fillRange(words.data(), static_cast<qsizetype>(words.size()));
            bytes = QByteArray(reinterpret_cast<const char*>(words.data()), length);
        }
        if (file.write(bytes) != length)
            qFatal("cannot write %s", qPrintable(program));
    }
    file.close();
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
}

// Writes the archive `zip` holding the program `programName` of `size` bytes, staged in `staging`.
inline Made write(const QString& zip, const QString& staging, const QString& programName, qint64 size, Content content)
{
    QDir().mkpath(staging);
    const QString program = staging + '/' + programName;
    writeProgram(program, size, content);
    QStringList arguments { "--format", "zip" };
    if (content == Content::randomStored)
        arguments << "--options"
                  << "zip:compression=store";
    arguments << "-cf" << zip << "-C" << staging << programName;
    QProcess bsdtar;
    bsdtar.start("/usr/bin/bsdtar", arguments);
    if (!bsdtar.waitForFinished(-1) || bsdtar.exitStatus() != QProcess::NormalExit || bsdtar.exitCode() != 0)
        qFatal("bsdtar could not write %s: %s", qPrintable(zip), bsdtar.readAllStandardError().constData());
    return { program, size, EngineInstaller::sha512(program) };
}

// Fails the benchmark when the installed program is not the archive's.
inline void expectInstalled(const QString& installed, const Made& made)
{
    if (QFileInfo(installed).size() != made.size || EngineInstaller::sha512(installed) != made.digest)
        qFatal("the installed program %s is not the archive's", qPrintable(installed));
}

// Installs `spec` from `codeHost` with the real installer; its failure as text, empty on success.
inline QCoro::Task<QString> install(
    EngineSpec spec, CodeHost codeHost, StatusCallback status = [](const QString&) {})
{
    EngineInstaller engines(std::move(codeHost));
    const ProgressCallback ignoreProgress = [](qint64, qint64, double) {};
    const LineCallback ignoreText = [](const QString&) {};
    try {
        co_await engines.install(spec, ignoreProgress, status, ignoreText, CancelToken());
        co_return QString();
    } catch (const SetupError& failure) {
        co_return failure.message;
    } catch (const PlatformError& failure) {
        co_return failure.description;
    } catch (const Cancelled&) {
        co_return QStringLiteral("cancelled");
    }
}

// Points the launcher's folders, and temporary files, into `folder`: call it before anything reads them.
inline void useHomeIn(const QTemporaryDir& folder)
{
    if (!folder.isValid())
        qFatal("cannot create a temporary folder");
    const QString home = folder.filePath("home");
    QDir().mkpath(home + "/.local/share");
    QDir().mkpath(folder.filePath("tmp"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("TMPDIR", folder.filePath("tmp").toUtf8());
}

} // namespace BenchArchive

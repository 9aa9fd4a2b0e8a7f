#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>

// The files the download benchmarks serve and the checks of what arrived.
namespace BenchFiles {

// `size` random bytes, written in pieces so that making them does not raise this process's peak memory.
inline void writeRandomFile(const QString& path, qint64 size)
{
    QFile file(path);
    QByteArray piece(4 * 1024 * 1024, Qt::Uninitialized);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (qint64 written = 0; written < size; written += piece.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(piece.data()), piece.size() / 4);
        const qint64 length = std::min<qint64>(piece.size(), size - written);
        if (file.write(piece.constData(), length) != length)
            qFatal("cannot write %s", qPrintable(path));
    }
}

// The copy must be byte-exact; cmp runs as a child so that reading both files adds nothing to this process's memory.
// The copy is removed afterwards.
inline void expectCopyOf(const QString& source, const QString& copy)
{
    QProcess cmp;
    cmp.start("cmp", { "-s", source, copy });
    if (!cmp.waitForFinished(-1) || cmp.exitStatus() != QProcess::NormalExit || cmp.exitCode() != 0)
        qFatal("%s is not a copy of %s", qPrintable(copy), qPrintable(source));
    QFile::remove(copy);
}

} // namespace BenchFiles

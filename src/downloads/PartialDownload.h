#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// What the transfers of one address have received so far, kept beside its destination as "<destination>.part", with
// a record "<destination>.part.json" of the address, the server's validator and the byte count, so that a later
// download of the same address can ask for the rest. The record is replaced atomically, and it never counts a byte
// the file does not hold nor names a validator other than that of the bytes it counts, so a launcher killed at any
// moment leaves either no usable partial or one that is a true beginning of the file.
class PartialDownload
{
public:
    // The server's validator that an If-Range repeats: the header's name ("ETag" or "Last-Modified") and value.
    struct Validator
    {
        QByteArray name;
        QByteArray value;

        // Whether the value can go into an If-Range as it is: not empty, and no control byte, since a CR or LF would
        // end the header line and begin another. One that cannot is never kept, so that download is not resumed.
        bool isSendable() const;
    };
    struct Earlier
    {
        qint64 bytes = 0;
        Validator validator;
    };

    PartialDownload(QUrl address, QString destination);
    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;

    QString destination() const { return m_destination; }
    QString path() const { return m_destination + QStringLiteral(".part"); }
    QString recordPath() const { return m_destination + QStringLiteral(".part.json"); }

    // The bytes an earlier transfer of this address left, when its record and file agree and both are regular files;
    // anything else found (a link, a FIFO, a folder) is removed, and the transfer starts from nothing.
    std::optional<Earlier> earlier();

    // The body that arrives starts the file again; with an empty validator it cannot be resumed later.
    // Both are false when the file cannot be opened.
    bool restart(const Validator& validator);
    // The body that arrives continues the bytes `earlier` gave.
    bool resume(const Earlier& earlier);

    // False once the file cannot take the bytes.
    bool append(const QByteArray& data);
    qint64 size() const { return m_file.size(); }
    QString errorString() const { return m_file.isOpen() ? m_file.errorString() : m_openFailure; }
    // Whether the file begins with bytes of an earlier transfer.
    bool resumed() const { return m_resumed; }

    // Brings the record up to date when `interval` has passed since it was last written.
    void saveRecordIfDue(std::chrono::milliseconds interval);
    // After a transfer that ended early: kept, with its record up to date, when it can be resumed; removed otherwise.
    void keepForLater();
    void discard();
    // Puts the complete file at the destination and forgets the record. Throws PlatformError naming the destination.
    void complete();

private:
    std::optional<Earlier> readRecord() const;
    void saveRecord();
    bool open(QIODevice::OpenMode mode);

    QUrl m_address;
    QString m_destination;
    QFile m_file;
    QString m_openFailure;
    Validator m_validator;
    bool m_resumed = false;
    QElapsedTimer m_sinceRecord;
};

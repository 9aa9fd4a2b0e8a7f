#include "downloads/PartialDownload.h"

#include "base/PlatformError.h"
#include "downloads/FileSystem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// A record is a few hundred bytes; anything much larger is not one.
constexpr qint64 largestRecord = 64 * 1024;

bool isValidatorName(const QByteArray& name)
{
    return name == "ETag" || name == "Last-Modified";
}

} // namespace

bool PartialDownload::Validator::isSendable() const
{
    const auto isControl = [](char c) { return (static_cast<uchar>(c) < 0x20 && c != '\t') || c == '\x7f'; };
    return !value.isEmpty() && std::none_of(value.cbegin(), value.cend(), isControl);
}

PartialDownload::PartialDownload(QUrl address, QString destination)
    : m_address(std::move(address))
    , m_destination(std::move(destination))
{ }

std::optional<PartialDownload::Earlier> PartialDownload::earlier()
{
    const std::optional<Earlier> recorded = readRecord();
    // A link in the partial's place is never followed: the bytes would be appended wherever it points.
    if (recorded && FileSystem::isRegularFile(path()) && QFileInfo(path()).size() >= recorded->bytes)
        return recorded;
    discard();
    return std::nullopt;
}

bool PartialDownload::restart(const Validator& validator)
{
    m_validator = validator;
    m_resumed = false;
    // The old record goes before the old bytes do, so that it never counts bytes of another version.
    FileSystem::removeTree(recordPath());
    return open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool PartialDownload::resume(const Earlier& earlier)
{
    m_validator = earlier.validator;
    m_resumed = true;
    // Bytes beyond the record's count may never have reached the disk whole; they come again.
    return open(QIODevice::ReadWrite) && m_file.resize(earlier.bytes) && m_file.seek(earlier.bytes);
}

bool PartialDownload::append(const QByteArray& data)
{
    return m_file.isOpen() && m_file.write(data) == data.size();
}

void PartialDownload::saveRecordIfDue(std::chrono::milliseconds interval)
{
    if (!m_validator.value.isEmpty() && m_file.isOpen() && m_sinceRecord.elapsed() >= interval.count())
        saveRecord();
}

void PartialDownload::keepForLater()
{
    // Untouched by this transfer: the earlier partial and its record still agree.
    if (!m_file.isOpen())
        return;
    if (m_validator.value.isEmpty() || m_file.size() == 0) {
        discard();
        return;
    }
    saveRecord();
    m_file.close();
}

void PartialDownload::discard()
{
    m_file.close();
    FileSystem::removeTree(path());
    FileSystem::removeTree(recordPath());
    m_validator = {};
    m_resumed = false;
}

void PartialDownload::complete()
{
    m_file.close();
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(m_destination).constData()) != 0) {
        const QString reason = qt_error_string(errno);
        discard();
        throw PlatformError(
            QCoreApplication::translate("PartialDownload", "Cannot write %1: %2").arg(m_destination, reason));
    }
    QFile::remove(recordPath());
}

std::optional<PartialDownload::Earlier> PartialDownload::readRecord() const
{
    const std::optional<QByteArray> bytes = FileSystem::readRegular(recordPath(), largestRecord);
    if (!bytes)
        return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(*bytes).object();
    const Earlier earlier { record.value(QLatin1String("bytes")).toInteger(),
                            { record.value(QLatin1String("validatorName")).toString().toLatin1(),
                              record.value(QLatin1String("validator")).toString().toLatin1() } };
    if (record.value(QLatin1String("address")).toString() != m_address.toString(QUrl::FullyEncoded)
        || earlier.bytes <= 0 || !isValidatorName(earlier.validator.name) || !earlier.validator.isSendable())
        return std::nullopt;
    return earlier;
}

// Written to a new file that then takes the record's name, so a kill leaves the old record or the new one.
void PartialDownload::saveRecord()
{
    const QJsonObject record { { QLatin1String("address"), m_address.toString(QUrl::FullyEncoded) },
                               { QLatin1String("validatorName"), QString::fromLatin1(m_validator.name) },
                               { QLatin1String("validator"), QString::fromLatin1(m_validator.value) },
                               { QLatin1String("bytes"), m_file.size() } };
    FileSystem::writeAtomically(recordPath(), QJsonDocument(record).toJson(QJsonDocument::Compact));
    m_sinceRecord.start();
}

bool PartialDownload::open(QIODevice::OpenMode mode)
{
    m_file.close();
    // Unbuffered, so that every byte the record counts has been handed to the file system.
    m_openFailure = FileSystem::openRegular(m_file, path(), mode | QIODevice::Unbuffered).value_or(QString());
    m_sinceRecord.start();
    return m_file.isOpen();
}

/*
 * Builds zip archives on disk for tests, some ordinary and some deliberately odd. Helpers that
 * bring their own content first lay it out in a temporary staging folder and then have bsdtar pack
 * it, so the folder object has to outlive the bsdtar run. The ZIP64 archive is instead assembled
 * byte by byte, because the size it claims need not match its content. Failures detected here end
 * in qFatal, except that runBsdtar hands a nonzero exit status back to its caller.
 */
#include "Archives.h"

#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Archives {

namespace {

// Names are written as UTF-8 whatever the test's own locale, which bsdtar would otherwise follow.
void bsdtar(const QStringList& arguments)
{
    // Turns a nonzero exit status into a fatal error, so the helpers built on this need no check
    // of their own. The locale is left at runBsdtar's default.
    if (runBsdtar(arguments) != 0)
        qFatal("bsdtar %s failed", qPrintable(arguments.join(' ')));
}

// Keys are joined to `folder` with a slash, so "data/a.txt" lands in the subfolder "data" of it.
void writeFiles(const QString& folder, const Files& files)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        TestFiles::write(folder + '/' + file.key(), file.value());
}

// The folder is deleted with the returned object. Callers keep it in a named local until bsdtar
// has finished; a temporary would be gone before its files were packed.
QTemporaryDir staging()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot create a folder to stage an archive in");
    return folder;
}

// Zips the staged `entries` in order, renaming the staged file "payload" to `payloadName` inside the archive.
// -P keeps names that bsdtar would otherwise clean up, such as a leading "/" or "..".
void zipRenamingPayload(const QString& zip, const QString& folder, const QStringList& entries,
                        const QString& payloadName)
{
    // The name becomes part of a "|pattern|replacement|" expression, where '|' would end the
    // replacement early and '&' or a backslash could be read as something other than itself.
    if (payloadName.contains(QRegularExpression(R"([|&\\])")))
        qFatal("the entry name %s cannot be written through a bsdtar substitution", qPrintable(payloadName));
    // The pattern is anchored at both ends, so a staged link named "link" keeps its name while
    // "payload" becomes, say, "link/evil". The entries go last, in the order in which they are to
    // appear in the archive.
    bsdtar(QStringList { "-P", "--format", "zip", "-cf", zip, "-C", folder, "-s", "|^payload$|" + payloadName + "|" }
           + entries);
}

// Little-endian fields, as every zip record has them.
class Record
{
public:
    // Each appender returns the record itself, so fields are chained in the exact order in which
    // they appear in the file. Nothing is padded or aligned.
    Record& bytes(QByteArrayView data)
    {
        m_data += data;
        return *this;
    }
    Record& u16(quint64 value) { return little(value, 2); }
    Record& u32(quint64 value) { return little(value, 4); }
    Record& u64(quint64 value) { return little(value, 8); }
    QByteArray data() const { return m_data; }

private:
    // Emits the lowest byte first: 0x1234 with length 2 becomes 34 12. Bits beyond `length` bytes
    // are dropped without a complaint.
    Record& little(quint64 value, int length)
    {
        for (int i = 0; i < length; ++i)
            m_data += char((value >> (8 * i)) & 0xFF);
        return *this;
    }

    QByteArray m_data;
};

// The CRC-32 that zip headers carry, computed bit by bit without a table. Empty data gives 0, the
// inverse of the all-ones start value.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied just for set bits, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

} // namespace

void zipAsTopEntry(const QString& zip, const QString& path)
{
    const QFileInfo entry(path);
    // Changing to the parent folder first keeps its path out of the entry names: "/tmp/x/Game" is
    // stored as "Game". `path` must not end in a slash, since fileName() would then be empty.
    bsdtar({ "--format", "zip", "-cf", zip, "-C", entry.absolutePath(), entry.fileName() });
}

void zipInFolder(const QString& zip, const QString& top, const Files& files)
{
    const QTemporaryDir folder = staging();
    // Created even when `files` is empty, so that zipAsTopEntry still has a folder to pack.
    QDir().mkpath(folder.filePath(top));
    writeFiles(folder.filePath(top), files);
    zipAsTopEntry(zip, folder.filePath(top));
}

void gameArchive(const QString& zip, const QString& repo, const Files& files)
{
    zipInFolder(zip, repo + "-main", files);
}

QString linuxEngineName(const QString& version)
{
    return "Godot_v" + version + "_linux.x86_64";
}

void engineArchive(const QString& zip, const QString& version, bool executable)
{
    const QTemporaryDir folder = staging();
    const QString engine = folder.filePath(linuxEngineName(version));
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
        | (executable ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFile::Permissions());
    if (!QFile::copy(TARVEL_STANDIN, engine) || !QFile::setPermissions(engine, permissions))
        qFatal("cannot stage the engine stand-in as %s", qPrintable(engine));
    zipAsTopEntry(zip, engine);
}

void emptyArchive(const QString& zip)
{
    const QTemporaryDir folder = staging();
    // -T reads the names to pack from a file, and /dev/null supplies none, so bsdtar writes a zip
    // with no entries.
    bsdtar({ "--format", "zip", "-cf", zip, "-C", folder.path(), "-T", "/dev/null" });
}

QByteArray checksumList(const QStringList& files)
{
    QByteArray list;
    for (const QString& path : files) {
        QFile file(path);
        // A fresh hash for each file, so one digest does not run on into the next.
        QCryptographicHash hash(QCryptographicHash::Sha512);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            qFatal("cannot read %s to list its checksum", qPrintable(path));
        // The sha512sum layout: 128 hex digits, two spaces, the name without its folder. Lines
        // follow the order of `files`, and an empty list gives empty text.
        list += hash.result().toHex() + "  " + QFileInfo(path).fileName().toUtf8() + '\n';
    }
    return list;
}

void zipWithEntryNamed(const QString& zip, const QString& entryName, const QByteArray& content)
{
    const QTemporaryDir folder = staging();
    // Staged under a harmless name, because writing to a name such as "../evil" would leave the
    // staging folder. The wanted name exists only inside the archive.
    TestFiles::write(folder.filePath("payload"), content);
    zipRenamingPayload(zip, folder.path(), { "payload" }, entryName);
}

void zipWithEntryThroughSymlink(const QString& zip, const QString& link, const QString& target, const QString& file)
{
    const QTemporaryDir folder = staging();
    if (!QFile::link(target, folder.filePath(link)))
        qFatal("cannot stage the symbolic link %s", qPrintable(link));
    // Written beside the link, not through it, so staging never touches the link's target. The
    // rename then places the entry below the link, which is listed first and so comes earlier in
    // the archive.
    TestFiles::write(folder.filePath("payload"), "planted\n");
    zipRenamingPayload(zip, folder.path(), { link, "payload" }, link + '/' + file);
}

int runBsdtar(const QStringList& arguments, const QString& locale)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables inherited from the test's environment.
    environment.insert("LC_ALL", locale);
    tool.setProcessEnvironment(environment);
    tool.start(TARVEL_BSDTAR, arguments);
    // Waits without a time limit. Failing to start or crashing is fatal, whereas a normal exit
    // with any status is returned for the caller to judge.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit)
        qFatal("bsdtar could not run: %s", qPrintable(tool.errorString()));
    return tool.exitCode();
}

void writeTruncatedCopy(const QString& zip, const QString& copy, qint64 length)
{
    QFile source(zip);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(zip));
    // read() stops at the end of the file, so a `length` beyond it yields a complete copy.
    TestFiles::write(copy, source.read(length));
}

void zip64Archive(const QString& zip, const QString& name, const QByteArray& content, qint64 claimedSize)
{
    // Any negative claim means the true size. The claim goes into the uncompressed size of both
    // headers, while the stored size stays true, so the records still line up with the bytes in
    // the file.
    const quint64 size = claimedSize < 0 ? quint64(content.size()) : quint64(claimedSize);
    const QByteArray fileName = name.toUtf8();
    constexpr quint64 full16 = 0xFFFF;
    constexpr quint64 full32 = 0xFFFFFFFF;
    constexpr int zip64Version = 45;
    // The extra field takes 20 bytes: a 2-byte tag, a 2-byte length and 16 bytes holding two
    // sizes. With a 5-byte name and 10 bytes of content, this part is 30 + 5 + 20 + 10 = 65 bytes
    // long.
    const QByteArray local = Record()
                                 .bytes("PK\x03\x04")
                                 .u16(zip64Version)
                                 .u16(0) // flags
                                 .u16(0) // stored
                                 .u32(0) // time and date
                                 .u32(crc32(content))
                                 .u32(full32)
                                 .u32(full32)
                                 .u16(fileName.size())
                                 .u16(20)
                                 .bytes(fileName)
                                 .u16(0x0001)
                                 .u16(16)
                                 .u64(size)
                                 .u64(quint64(content.size()))
                                 .data()
        + content;
    // Repeats the local header's values and adds the entry's offset, so its extra field is 4 + 24
    // = 28 bytes. The external attributes hold the Unix mode of a regular file, 0100644, in their
    // upper half.
    const QByteArray central = Record()
                                   .bytes("PK\x01\x02")
                                   .u16(3 << 8 | zip64Version) // made on Unix
                                   .u16(zip64Version)
                                   .u16(0)
                                   .u16(0)
                                   .u32(0)
                                   .u32(crc32(content))
                                   .u32(full32)
                                   .u32(full32)
                                   .u16(fileName.size())
                                   .u16(28)
                                   .u16(0) // comment
                                   .u16(0) // disk
                                   .u16(0) // internal attributes
                                   .u32(quint64(0100644) << 16)
                                   .u32(full32)
                                   .bytes(fileName)
                                   .u16(0x0001)
                                   .u16(24)
                                   .u64(size)
                                   .u64(quint64(content.size()))
                                   .u64(0) // the local header's offset
                                   .data();
    // The ZIP64 end record starts right after the directory. For the 65-byte local part above, the
    // directory takes 46 + 5 + 28 = 79 bytes, which puts it at 144.
    const quint64 directoryEnd = quint64(local.size() + central.size());
    // Three records in a fixed order: the ZIP64 end record, its locator and the classic end
    // record. A reader starts from the last, finds its fields all ones, and follows the locator to
    // `directoryEnd`. The 44 counts the bytes of the first record after its signature and that
    // length field.
    const QByteArray end = Record()
                               .bytes("PK\x06\x06")
                               .u64(44)
                               .u16(zip64Version)
                               .u16(zip64Version)
                               .u32(0)
                               .u32(0)
                               .u64(1)
                               .u64(1)
                               .u64(quint64(central.size()))
                               .u64(quint64(local.size()))
                               .bytes("PK\x06\x07")
                               .u32(0)
                               .u64(directoryEnd)
                               .u32(1)
                               .bytes("PK\x05\x06")
                               .u16(0)
                               .u16(0)
                               .u16(full16)
                               .u16(full16)
                               .u32(full32)
                               .u32(full32)
                               .u16(0)
                               .data();
    TestFiles::write(zip, local + central + end);
}

} // namespace Archives

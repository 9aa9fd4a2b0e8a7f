/*
 * Checks what can be learnt from a zip's directory without unpacking it: the room its entries will
 * take on disk, and their names, kinds, sizes and checksums. Each table row carries a function
 * that writes one archive, and the test runs it on a fresh temporary path before asking
 * ZipDirectory. One small set of files serves as the source of the ordinary archives and of the
 * expected values. Special archives add ZIP64 fields, false sizes, links, odd names and damage.
 */
#include "Archives.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "downloads/Crc32.h"
#include "downloads/ZipDirectory.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <limits>

using ArchiveMaker = std::function<void(const QString& zip)>;

namespace {

// Paths are relative to the folder "top" of the archive. The sizes lie on both sides of a
// 4096-byte block boundary; whoever changes them has to adjust `blocks` and the list `zipped` too.
const Archives::Files files {
    { "a.bin", QByteArray(5000, 'a') }, // two blocks
    { "empty.txt", {} }, // one block, as every entry
    { "exact.bin", QByteArray(4096, 'e') }, // one block
    { "sub/b.bin", QByteArray(10'000, 'b') }, // three blocks
};
// The four files, and the folders "top" and "top/sub".
constexpr qint64 blocks = 2 + 1 + 1 + 3 + 2;

// Writes `files` to a staging folder and packs them with bsdtar, so that entry names begin with
// "top/". If the tool fails, the whole program ends, as no later check would mean anything.
void zipFiles(const QString& zip, const QStringList& options)
{
    QTemporaryDir staged;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        TestFiles::write(staged.filePath("top/" + file.key()), file.value());
    if (Archives::runBsdtar(QStringList { "--format", "zip" } + options
                            + QStringList { "-cf", zip, "-C", staged.path(), "top" })
        != 0)
        qFatal("cannot write %s", qPrintable(zip));
}

} // namespace

class TestZipDirectory : public QObject
{
    Q_OBJECT
private slots:
    void unpackedSizeFromTheDirectory_data();
    void unpackedSizeFromTheDirectory();
    void entriesFromTheDirectory_data();
    void entriesFromTheDirectory();
};

void TestZipDirectory::unpackedSizeFromTheDirectory_data()
{
    QTest::addColumn<ArchiveMaker>("makeArchive");
    QTest::addColumn<qint64>("size"); // -1: nothing known
    // Nine blocks, 36,864 bytes, however the entries are compressed: the room depends on the
    // unpacked sizes.
    QTest::newRow("deflated") << ArchiveMaker([](const QString& zip) { zipFiles(zip, {}); }) << blocks * 4096;
    QTest::newRow("stored") << ArchiveMaker([](const QString& zip) {
        zipFiles(zip, { "--options", "zip:compression=store" });
    }) << blocks * 4096;
    QTest::newRow("ZIP64 end records beside the classic ones") << ArchiveMaker([](const QString& zip) {
        zipFiles(zip, { "--options", "zip:zip64" });
    }) << blocks * 4096;
    // 5000 bytes round up to two blocks, and there is no folder to add. QTest compares the type of
    // each value with its column, so int expressions are converted to qint64.
    QTest::newRow("sizes in ZIP64 fields only")
        << ArchiveMaker([](const QString& zip) { Archives::zip64Archive(zip, "a.bin", QByteArray(5000, 'a')); })
        << qint64(2 * 4096);
    // The entry holds five bytes but claims 5,000,000,000, more than 32 bits can express. Divided
    // by 4096 that is 1,220,703.1, so 1,220,704 blocks: the claim counts, not the data.
    QTest::newRow("an entry beyond 4 GB")
        << ArchiveMaker([](const QString& zip) { Archives::zip64Archive(zip, "a.bin", "small", 5'000'000'000); })
        << qint64(1'220'704) * 4096;
    // Rounding the largest qint64 up to whole blocks would overflow; the answer expected is a
    // ceiling of 2^50 bytes.
    QTest::newRow("a claim beyond a petabyte") << ArchiveMaker([](const QString& zip) {
        Archives::zip64Archive(zip, "a.bin", "small", std::numeric_limits<qint64>::max());
    }) << (qint64(1) << 50);
    // An empty archive has a known size of zero, unlike the damaged ones below, for which nothing
    // is known.
    QTest::newRow("no entries") << ArchiveMaker([](const QString& zip) { Archives::emptyArchive(zip); }) << qint64(0);
    // Without a comment the end record of a zip has 22 bytes, so losing the last 30 takes it and
    // the tail of the directory.
    QTest::newRow("cut before its directory") << ArchiveMaker([](const QString& zip) {
        zipFiles(zip + ".whole", {});
        Archives::writeTruncatedCopy(zip + ".whole", zip, QFileInfo(zip + ".whole").size() - 30);
    }) << qint64(-1);
    QTest::newRow("not a zip") << ArchiveMaker([](const QString& zip) {
        TestFiles::write(zip, "<html>not a zip</html>");
    }) << qint64(-1);
}

void TestZipDirectory::unpackedSizeFromTheDirectory()
{
    QFETCH(ArchiveMaker, makeArchive);
    QFETCH(qint64, size);
    QTemporaryDir folder;
    const QString zip = folder.filePath("archive.zip");
    makeArchive(zip);
    // Only the negative marker becomes nullopt; zero stays a value.
    QCOMPARE(ZipDirectory::unpackedSize(zip), size < 0 ? std::nullopt : std::optional(size));
}

void TestZipDirectory::entriesFromTheDirectory_data()
{
    QTest::addColumn<ArchiveMaker>("makeArchive");
    // "name size" for a file, "name link" or "name folder" for the others, sorted; empty with `readable` false.
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("readable");
    // Sorted as the test sorts: a space comes before letters, so "top/sub/ folder" precedes
    // "top/sub/b.bin 10000".
    const QStringList zipped { "top/ folder",        "top/a.bin 5000",  "top/empty.txt 0",
                               "top/exact.bin 4096", "top/sub/ folder", "top/sub/b.bin 10000" };
    QTest::newRow("deflated") << ArchiveMaker([](const QString& zip) { zipFiles(zip, {}); }) << zipped << true;
    QTest::newRow("stored") << ArchiveMaker([](const QString& zip) {
        zipFiles(zip, { "--options", "zip:compression=store" });
    }) << zipped << true;
    // The link and the file whose path runs through it are two separate entries.
    QTest::newRow("a link, and a file through it") << ArchiveMaker(
        [](const QString& zip) { Archives::zipWithEntryThroughSymlink(zip, "addons", "/tmp", "planted.txt"); })
                                                   << QStringList { "addons link", "addons/planted.txt 8" } << true;
    // The ".." is handed on unchanged, so whoever joins such a name to a folder has to check it
    // first.
    QTest::newRow("names as written") << ArchiveMaker(
        [](const QString& zip) { Archives::zipWithEntryNamed(zip, "../outside.txt"); })
                                      << QStringList { "../outside.txt 8" } << true;
    QTest::newRow("an entry beyond 4 GB")
        << ArchiveMaker([](const QString& zip) { Archives::zip64Archive(zip, "a.bin", "small", 5'000'000'000); })
        << QStringList { "a.bin 5000000000" } << true;
    QTest::newRow("no entries") << ArchiveMaker([](const QString& zip) { Archives::emptyArchive(zip); })
                                << QStringList() << true;
    QTest::newRow("cut before its directory") << ArchiveMaker([](const QString& zip) {
        zipFiles(zip + ".whole", {});
        Archives::writeTruncatedCopy(zip + ".whole", zip, QFileInfo(zip + ".whole").size() - 30);
    }) << QStringList() << false;
}

void TestZipDirectory::entriesFromTheDirectory()
{
    QFETCH(ArchiveMaker, makeArchive);
    QFETCH(QStringList, listed);
    QFETCH(bool, readable);
    QTemporaryDir folder;
    const QString zip = folder.filePath("archive.zip");
    makeArchive(zip);
    const std::optional<QList<ZipDirectory::Entry>> entries = ZipDirectory::entries(zip);
    // An unreadable directory gives no list at all, while an empty archive gives an empty one; the
    // loop below runs over nothing in both cases.
    QCOMPARE(entries.has_value(), readable);
    QStringList described;
    for (const ZipDirectory::Entry& entry : entries.value_or(QList<ZipDirectory::Entry>())) {
        // A folder is known by the slash at the end of its name; what is neither file nor folder
        // counts as a link.
        const QString kind = entry.name.endsWith('/') ? "folder" : "link";
        described.append(entry.name + ' ' + (entry.isFile ? QString::number(entry.size) : kind));
        // The files of the table have their known contents; each one's CRC is its own.
        const QString name = entry.name.section('/', 1);
        // Entries outside "top/" come from other helpers, and looking them up in the table would
        // yield empty contents. For "top/sub/b.bin" the key is "sub/b.bin".
        if (entry.isFile && entry.name.startsWith("top/"))
            QCOMPARE(entry.crc32, Crc32::of(files.value(name)));
    }
    // In the order the archive tool met them on disk.
    described.sort();
    QCOMPARE(described, listed);
}

TARVEL_TEST_MAIN(TestZipDirectory)
#include "tst_ZipDirectory.moc"

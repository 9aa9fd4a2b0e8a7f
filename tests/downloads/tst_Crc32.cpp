/*
 * Checks Crc32 in three ways: against known values, against itself when the same bytes are added
 * in pieces, and against the checksums the archive tool records in a zip. The last way reads the
 * recorded values through ZipDirectory, so it depends on that class as well.
 */
#include "Archives.h"
#include "TestMain.h"
#include "downloads/Crc32.h"
#include "downloads/ZipDirectory.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

class TestCrc32 : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void piecesGiveTheWholeValue();
    void agreesWithTheArchiveTool();
};

void TestCrc32::knownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("nothing") << QByteArray() << quint32(0);
    QTest::newRow("the check value") << QByteArray("123456789") << quint32(0xCBF43926);
    QTest::newRow("one byte") << QByteArray("a") << quint32(0xE8B7BE43);
    QTest::newRow("a sentence") << QByteArray("The quick brown fox jumps over the lazy dog") << quint32(0x414FA339);
    QTest::newRow("zero bytes") << QByteArray(32, '\0') << quint32(0x190A55AD);
    QTest::newRow("all ones") << QByteArray(32, '\xFF') << quint32(0xFF6CAB0B);
}

void TestCrc32::knownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, crc);
    QCOMPARE(Crc32::of(bytes), crc);
}

// Pieces of every length from 1 to 17 bytes, so that each split of the eight-byte steps is met.
void TestCrc32::piecesGiveTheWholeValue()
{
    // The size is a multiple of four, so filling 250 whole words leaves no byte uninitialized.
    QByteArray bytes(1000, Qt::Uninitialized);
    QRandomGenerator(32).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const quint32 whole = Crc32::of(bytes);
    for (qsizetype piece = 1; piece <= 17; ++piece) {
        Crc32 crc;
        // The last piece may be shorter: with 17 bytes a piece, 58 pieces cover 986 bytes and 14
        // remain.
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            crc.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        QCOMPARE(crc.value(), whole);
    }
}

void TestCrc32::agreesWithTheArchiveTool()
{
    QRandomGenerator random(7);
    Archives::Files files;
    // Sizes on both sides of eight bytes, an empty file and larger ones.
    for (int size : { 0, 1, 7, 8, 9, 4095, 100'000 }) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        files.insert(QString("file-%1.bin").arg(size), bytes);
    }
    QTemporaryDir folder;
    const QString zip = folder.filePath("archive.zip");
    Archives::zipInFolder(zip, "top", files);
    const std::optional<QList<ZipDirectory::Entry>> entries = ZipDirectory::entries(zip);
    QVERIFY(entries);
    int compared = 0;
    for (const ZipDirectory::Entry& entry : *entries) {
        if (!entry.isFile)
            continue;
        // Drops the top folder, so top/file-7.bin is looked up as file-7.bin. An unknown name
        // would give empty bytes, whose checksum is 0.
        QCOMPARE(Crc32::of(files.value(entry.name.section('/', 1))), entry.crc32);
        ++compared;
    }
    // Without this count, a listing that lacks files, or has none, would pass the loop unnoticed.
    QCOMPARE(compared, files.size());
}

TARVEL_TEST_MAIN(TestCrc32)
#include "tst_Crc32.moc"

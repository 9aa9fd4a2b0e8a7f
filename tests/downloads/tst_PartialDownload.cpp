/*
 * Checks how PartialDownload keeps the bytes of an interrupted transfer beside the destination and
 * offers them to the next one. Two files carry that state: a .part file with the bytes and a
 * .part.json record with the address, the validator and the count of bytes. A transfer asks
 * earlier() what was left, then calls restart() or resume(), appends, and ends with keepForLater()
 * or complete(). Most tests leave files behind with one object and look at them through a second
 * one on the same destination, as a later run would. Each run of a test gets new temporary folders
 * from init().
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "downloads/PartialDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

using Validator = PartialDownload::Validator;
// Spoils what a first transfer left: the partial's path and its record's path.
using Spoiler = std::function<void(const QString& partial, const QString& record)>;

namespace {

const QUrl address("https://example.test/archive.zip");
// An HTTP entity tag includes its double quotes, so they are part of the value.
const Validator etag { "ETag", "\"v1\"" };
const QByteArray received(5000, 'r');

QStringList entriesOf(const QString& folder)
{
    // System makes the listing show FIFOs and broken links too, so a leftover of such a kind can't
    // go unnoticed. Names come back sorted, which lets the tests compare whole lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestPartialDownload : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void keptBytesAreOfferedToTheNextTransfer_data();
    void keptBytesAreOfferedToTheNextTransfer();
    void resumingDropsWhatTheRecordDoesNotCount();
    void untrustworthyLeftoversAreRemoved_data();
    void untrustworthyLeftoversAreRemoved();
    void nothingIsWrittenThroughALink_data();
    void nothingIsWrittenThroughALink();
    void killedWhileReceivingLeavesTheLastSavedRecord();
    void restartForgetsTheOldVersionFirst();
    void completeFilePutInPlaceLeavesNothingBeside();

private:
    QString destination() const { return m_folder->filePath("archive.zip"); }
    // A first transfer that received `received` and ended early, keeping it for later.
    void interruptedTransfer(const Validator& validator);

    std::unique_ptr<QTemporaryDir> m_folder;
    // Where a planted link points: outside the downloads' folder.
    std::unique_ptr<QTemporaryDir> m_outside;
};

void TestPartialDownload::init()
{
    // Qt Test calls this before each row as well. Assigning a new folder destroys the previous
    // QTemporaryDir, which deletes its contents from disk.
    m_folder = std::make_unique<QTemporaryDir>(QDir::homePath() + "/partial-XXXXXX");
    QVERIFY(m_folder->isValid());
    m_outside = std::make_unique<QTemporaryDir>();
}

void TestPartialDownload::interruptedTransfer(const Validator& validator)
{
    PartialDownload first(address, destination());
    // The folder must hold no leftovers yet. A QVERIFY that fails in here returns from this
    // helper, not from the test that called it.
    QVERIFY(!first.earlier());
    QVERIFY(first.restart(validator));
    QVERIFY(first.append(received));
    first.keepForLater();
}

void TestPartialDownload::keptBytesAreOfferedToTheNextTransfer_data()
{
    QTest::addColumn<Validator>("validator");
    QTest::addColumn<bool>("resumable");
    QTest::newRow("ETag") << etag << true;
    QTest::newRow("Last-Modified") << Validator { "Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT" } << true;
    // Without a validator the next transfer couldn't ask whether the file is still the same
    // version, so the bytes are not offered.
    QTest::newRow("no validator: nothing to ask the rest with") << Validator {} << false;
}

void TestPartialDownload::keptBytesAreOfferedToTheNextTransfer()
{
    QFETCH(Validator, validator);
    QFETCH(bool, resumable);
    interruptedTransfer(validator);

    PartialDownload next(address, destination());
    const std::optional<PartialDownload::Earlier> earlier = next.earlier();
    QCOMPARE(earlier.has_value(), resumable);
    const QStringList kept { "archive.zip.part", "archive.zip.part.json" };
    // Bytes that can't be resumed must not stay on disk either: once earlier() has answered, that
    // row expects an empty folder.
    QCOMPARE(entriesOf(m_folder->path()), earlier ? kept : QStringList());
    if (!resumable)
        return;
    QCOMPARE(earlier->bytes, received.size());
    QCOMPARE(earlier->validator.name, validator.name);
    QCOMPARE(earlier->validator.value, validator.value);
}

void TestPartialDownload::resumingDropsWhatTheRecordDoesNotCount()
{
    interruptedTransfer(etag);
    // Bytes a killed launcher wrote after its last record: they may not be whole, so they come again.
    QFile partial(destination() + ".part");
    // Adds 11 bytes behind the 5000 that the record counts, so the partial holds 5011.
    QVERIFY(partial.open(QIODevice::Append));
    partial.write("not counted");
    partial.close();

    PartialDownload next(address, destination());
    const std::optional<PartialDownload::Earlier> earlier = next.earlier();
    QVERIFY(earlier);
    // Resuming goes back to the recorded count: "rest" must follow byte 5000, giving 5004 bytes
    // with "not counted" gone.
    QVERIFY(next.resume(*earlier));
    QVERIFY(next.resumed());
    QVERIFY(next.append("rest"));
    next.complete();
    QCOMPARE(TestFiles::contentOf(destination()), received + "rest");
}

void TestPartialDownload::untrustworthyLeftoversAreRemoved_data()
{
    QTest::addColumn<Spoiler>("spoil");
    // 4999 bytes on disk against 5000 in the record: the count can't be true, so resuming there
    // would leave a hole.
    QTest::newRow("the partial holds less than its record counts")
        << Spoiler([](const QString& partial, const QString&) { QFile::resize(partial, received.size() - 1); });
    QTest::newRow("the partial is missing")
        << Spoiler([](const QString& partial, const QString&) { QFile::remove(partial); });
    QTest::newRow("the record is missing")
        << Spoiler([](const QString&, const QString& record) { QFile::remove(record); });
    QTest::newRow("the record is damaged")
        << Spoiler([](const QString&, const QString& record) { TestFiles::write(record, "{\"address\": "); });
    // The record stays readable and its count still fits; the address alone is wrong.
    QTest::newRow("the record is of another address") << Spoiler([](const QString&, const QString& record) {
        TestFiles::write(record, TestFiles::contentOf(record).replace("archive.zip", "other.zip"));
    });
    // Opening a FIFO for reading waits for a writer: the window would freeze.
    QTest::newRow("the record is a FIFO") << Spoiler([](const QString&, const QString& record) {
        QFile::remove(record);
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    });
    QTest::newRow("the record is a folder") << Spoiler([](const QString&, const QString& record) {
        QFile::remove(record);
        // The inner folder keeps the record's folder from being empty, so neither a plain file
        // removal nor removing an empty folder would get rid of it.
        QVERIFY(QDir().mkpath(record + "/inner"));
    });
    // The data function runs before init() makes the folders for a row, so the lambda takes this
    // and reads m_outside when it is called. The linked record is true in content; being a link is
    // what disqualifies it.
    QTest::newRow("the record is a link to a true record") << Spoiler([this](const QString&, const QString& record) {
        const QString moved = m_outside->filePath("record.json");
        QVERIFY(QFile::rename(record, moved));
        QVERIFY(QFile::link(moved, record));
    });
    QTest::newRow("the partial is a link to the bytes it counts")
        << Spoiler([this](const QString& partial, const QString&) {
               // The link leads to exactly the 5000 bytes counted, so a size check that follows
               // links would accept it.
               const QString moved = m_outside->filePath("bytes");
               QVERIFY(QFile::rename(partial, moved));
               QVERIFY(QFile::link(moved, partial));
           });
}

void TestPartialDownload::untrustworthyLeftoversAreRemoved()
{
    QFETCH(Spoiler, spoil);
    interruptedTransfer(etag);
    PartialDownload next(address, destination());
    // The files are spoiled after the object is built, so earlier() has to look at the disk itself
    // rather than rely on what was there at construction.
    spoil(next.path(), next.recordPath());

    QVERIFY(!next.earlier());
    // Both files go, also the one that was left intact.
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
}

void TestPartialDownload::nothingIsWrittenThroughALink_data()
{
    QTest::addColumn<QString>("linked"); // the suffix of the path planted as a link
    QTest::addColumn<bool>("whileReceiving"); // planted after the transfer started, else before
    QTest::newRow("partial") << ".part" << false;
    QTest::newRow("record") << ".part.json" << false;
    // QFile::link fails when the name is taken, so this row also needs restart() and append() to
    // leave no record at that path.
    QTest::newRow("record, while receiving") << ".part.json" << true;
}

// A link planted where the partial or its record belongs is replaced: what it points to stays as it was.
void TestPartialDownload::nothingIsWrittenThroughALink()
{
    QFETCH(QString, linked);
    QFETCH(bool, whileReceiving);
    const QString outside = m_outside->filePath("precious");
    TestFiles::write(outside, "precious");
    const auto plant = [&] { QVERIFY(QFile::link(outside, destination() + linked)); };
    if (!whileReceiving)
        plant();

    PartialDownload transfer(address, destination());
    QVERIFY(transfer.restart(etag));
    QVERIFY(transfer.append(received));
    if (whileReceiving)
        plant();
    transfer.keepForLater();

    QCOMPARE(TestFiles::contentOf(outside), "precious");
    QVERIFY(!QFileInfo(destination() + linked).isSymLink());
    // A new object finds all 5000 bytes, so the link was replaced by a working file and the
    // transfer was not just given up.
    QCOMPARE(PartialDownload(address, destination()).earlier()->bytes, received.size());
}

void TestPartialDownload::killedWhileReceivingLeavesTheLastSavedRecord()
{
    {
        PartialDownload first(address, destination());
        QVERIFY(first.restart(etag));
        QVERIFY(first.append(received));
        // With a zero interval the record is due at once and counts 5000 bytes.
        first.saveRecordIfDue(std::chrono::milliseconds(0));
        QVERIFY(first.append("after the record"));
        // An hour has not passed since the last record, so the 16 bytes just appended stay
        // uncounted. The object then ends without keepForLater() or complete(), and its destructor
        // must not bring the record up to date.
        first.saveRecordIfDue(std::chrono::hours(1));
        // Killed here: nothing else is written.
    }
    PartialDownload next(address, destination());
    const std::optional<PartialDownload::Earlier> earlier = next.earlier();
    QVERIFY(earlier);
    QCOMPARE(earlier->bytes, received.size());
}

void TestPartialDownload::restartForgetsTheOldVersionFirst()
{
    interruptedTransfer(etag);
    {
        PartialDownload second(address, destination());
        // The first version's bytes are still on offer here; restart() is what has to discard
        // them.
        QVERIFY(second.earlier());
        // The server sent a new version from its start; killed before any record of it was saved.
        QVERIFY(second.restart({ "ETag", "\"v2\"" }));
        // 8000 bytes are more than the 5000 in the old record, so a size check would not notice if
        // that record had survived beside the new bytes.
        QVERIFY(second.append(QByteArray(8000, '2')));
    }
    // The old record must not count the new version's bytes as its own.
    PartialDownload third(address, destination());
    QVERIFY(!third.earlier());
}

void TestPartialDownload::completeFilePutInPlaceLeavesNothingBeside()
{
    // A file already at the destination must give way to the new one.
    TestFiles::write(destination(), "an older download");
    PartialDownload transfer(address, destination());
    QVERIFY(transfer.restart(etag));
    QVERIFY(transfer.append(received));
    // Puts a record on disk, so that complete() has a record to remove as well as a partial to
    // move.
    transfer.saveRecordIfDue(std::chrono::milliseconds(0));
    transfer.complete();
    QCOMPARE(TestFiles::contentOf(destination()), received);
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "archive.zip" });
}

TARVEL_TEST_MAIN(TestPartialDownload)
#include "tst_PartialDownload.moc"

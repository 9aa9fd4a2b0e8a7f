/*
 * Tests the writer of run logs against a real temporary folder: how log files are named and
 * sorted, how a log that outgrows its limit is kept in two segments and joined on closing, and how
 * old logs are pruned. A log passes through open, write and close. A run that never reached close
 * is imitated by destroying the writer early, and the next open is then expected to finish the
 * job. Expected contents come from the same generated, numbered lines that were written, cut down
 * by a helper of the test's own.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "base/PlatformError.h"
#include "core/RunLogFiles.h"
#include "core/RunLogWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace {

const QDateTime firstStart(QDate(2026, 12, 18), QTime(21, 42, 5));
const QDateTime secondStart(QDate(2026, 12, 18), QTime(22, 0, 0));
const QString firstLog = "2026-12-18 21-42-05.log";
const QString secondLog = "2026-12-18 22-00-00.log";
// Small enough that the 60 or 100 lines written below go past it, so that an earlier segment has
// to be set aside.
constexpr qint64 maxBytes = 1000;

// Lines of 26 bytes: "line 0001 of the run log\n".
QByteArray lines(int from, int to)
{
    QByteArray text;
    for (int number = from; number <= to; ++number)
        text += "line " + QByteArray::number(number).rightJustified(4, '0') + " of the run log\n";
    return text;
}

// The last whole lines of `text` that fit in `bytes`.
QByteArray newestLines(const QByteArray& text, qint64 bytes)
{
    // A cut that falls inside a line moves on to the next line start. For "ab\ncd\n" and 4 bytes,
    // from is 2, the byte before it is 'b', and the result is "cd\n". With 3 bytes the cut already
    // follows a line end and stays, which the look at from - 1 tells.
    qsizetype from = std::max<qsizetype>(0, text.size() - bytes);
    if (from > 0 && text.at(from - 1) != '\n')
        from = text.indexOf('\n', from) + 1;
    return text.sliced(from);
}

} // namespace

class TestRunLogWriter : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void namesTellTheStartAndTheOrder();
    void segmentsAreJoinedToTheNewestBytes();
    void aKilledRunIsMendedByTheNextOpening_data();
    void aKilledRunIsMendedByTheNextOpening();
    void onlyTheNewestLogsAreKept();
    void aFolderThatCannotBeMadeThrows();

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    // Hidden files are listed too, since the segments and joined files start with a dot and a
    // leftover one must make the comparison fail.
    QStringList entries() const { return QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    std::optional<QTemporaryDir> m_folder;
};

void TestRunLogWriter::init()
{
    // Replacing the old QTemporaryDir deletes its folder, so every test and every data row starts
    // with an empty one.
    m_folder.emplace();
}

void TestRunLogWriter::namesTellTheStartAndTheOrder()
{
    QCOMPARE(RunLogFiles::name(firstStart, 1), firstLog);
    QCOMPARE(RunLogFiles::name(firstStart, 2), "2026-12-18 21-42-05 2.log");
    // Sorted as plain text, " 10.log" would come before " 2.log", and both before the name without
    // a number, because a space sorts before a dot. The expected order therefore needs the number
    // compared as a number. The last three names do not have the form of a log's name and must be
    // passed over.
    const QStringList names { "2026-12-18 21-42-05 10.log",
                              "2026-12-18 21-42-05 2.log",
                              firstLog,
                              "2026-12-17 23-59-59.log",
                              "notes.txt",
                              "2026-12-18.log",
                              "." + firstLog + ".earlier" };
    for (const QString& name : names)
        TestFiles::write(path(name), "x\n");
    QCOMPARE(RunLogFiles::oldestFirst(m_folder->path()),
             (QStringList { "2026-12-17 23-59-59.log", firstLog, "2026-12-18 21-42-05 2.log",
                            "2026-12-18 21-42-05 10.log" }));
}

void TestRunLogWriter::segmentsAreJoinedToTheNewestBytes()
{
    RunLogWriter writer(m_folder->path(), maxBytes, 10);
    writer.open(firstStart);
    const QByteArray all = lines(1, 100);
    for (qsizetype at = 0; at < all.size(); at += 26 * 7)
        writer.write(QByteArrayView(all).sliced(at, std::min<qsizetype>(26 * 7, all.size() - at)));
    // Under way, the log's own file holds the newest lines, whole, within the limit.
    QCOMPARE(entries(), (QStringList { "." + firstLog + ".earlier", firstLog }));
    const QByteArray newest = TestFiles::contentOf(path(firstLog));
    QVERIFY(newest.size() <= maxBytes);
    QVERIFY(all.endsWith(newest));
    writer.close();
    QCOMPARE(entries(), QStringList { firstLog });
    // The limit applies to the joined file as a whole: it has to be filled as far as whole lines
    // allow, not just hold what the last segment had.
    QCOMPARE(TestFiles::contentOf(path(firstLog)), newestLines(all, maxBytes));
}

void TestRunLogWriter::aKilledRunIsMendedByTheNextOpening_data()
{
    QTest::addColumn<QString>("left"); // what the kill left beside the two segments
    QTest::newRow("both segments") << "segments";
    QTest::newRow("killed while a segment was set aside") << "earlier only";
    QTest::newRow("killed while joining") << "part of the joined file";
    QTest::newRow("killed before the joined file was renamed") << "the whole joined file";
}

// Killed: the file is left as written, unjoined. The next run's opening makes it the newest lines again.
void TestRunLogWriter::aKilledRunIsMendedByTheNextOpening()
{
    QFETCH(QString, left);
    const QByteArray all = lines(1, 60);
    {
        // The scope ends without close(), which stands for the kill: the check for the earlier
        // segment below relies on the destructor not joining anything.
        RunLogWriter killed(m_folder->path(), maxBytes, 10);
        killed.open(firstStart);
        killed.write(all);
    }
    const QString earlier = path("." + firstLog + ".earlier");
    const QString joined = path("." + firstLog + ".joined");
    QVERIFY(QFile::exists(earlier));
    if (left == "earlier only") {
        QFile::remove(path(firstLog));
    } else if (left == "part of the joined file") {
        // A joined file that stops in the middle of a line must not be taken for the result; the
        // segments are still there to join again.
        TestFiles::write(joined, "line 0001 of the r");
    } else if (left == "the whole joined file") {
        TestFiles::write(joined, newestLines(all, maxBytes));
        QFile::remove(earlier);
        TestFiles::write(path(firstLog), "line 0060 of the run log\n");
    }
    // Read before the next opening, which takes the earlier segment away. With the log's own file
    // removed, that segment is all that is left of the run, so it is expected back whole.
    const QByteArray expected = left == "earlier only" ? TestFiles::contentOf(earlier) : newestLines(all, maxBytes);
    RunLogWriter next(m_folder->path(), maxBytes, 10);
    next.open(secondStart);
    next.close();
    QCOMPARE(entries(), (QStringList { firstLog, secondLog }));
    QCOMPARE(TestFiles::contentOf(path(firstLog)), expected);
}

void TestRunLogWriter::onlyTheNewestLogsAreKept()
{
    QStringList older;
    for (int day = 1; day <= 12; ++day)
        older.append(RunLogFiles::name(QDateTime(QDate(2026, 11, day), QTime(12, 0)), 1));
    for (const QString& name : older)
        TestFiles::write(path(name), "old\n");
    RunLogWriter writer(m_folder->path(), maxBytes, 10);
    writer.open(firstStart);
    writer.close();
    // Twelve old logs and the new one make 13; with 10 kept, the logs of 1 to 3 November go. The
    // new log counts towards the 10.
    QCOMPARE(entries(), older.mid(3) + QStringList { firstLog });
}

void TestRunLogWriter::aFolderThatCannotBeMadeThrows()
{
    TestFiles::write(path("Logs"), "a file where the folder belongs\n");
    // The constructor stands outside the check, so it is open() that has to throw.
    RunLogWriter writer(path("Logs"), maxBytes, 10);
    QVERIFY_THROWS_EXCEPTION(PlatformError, writer.open(firstStart));
}

TARVEL_TEST_MAIN(TestRunLogWriter)
#include "tst_RunLogWriter.moc"

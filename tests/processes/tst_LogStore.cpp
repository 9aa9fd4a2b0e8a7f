/*
 * Checks how LogStore cleans, bounds and announces its lines, whether they come one text at a time
 * through append or as a LineBatch through appendOutput. The route through bytes is held against a
 * reference built on a regular expression: table rows give known answers for both, and a generated
 * set of lines compares LogText::cleaned with the reference directly. The other tests cover the
 * store's state: the last 5000 lines in order, the running total in added(), the linesChanged
 * signal and the recorder.
 */
#include "Settle.h"
#include "TestMain.h"
#include "processes/LineLimit.h"
#include "processes/LogStore.h"
#include "processes/LogText.h"
#include "processes/ManagedProcess.h"
#include "project/LineBreak.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// The log's cleaning as it was first written, with a regular expression: what the byte scanner must match.
QString cleanedByTheExpression(const QString& text)
{
    // A `?` after the bracket or a missing final letter means no match, and the text then stays as
    // it is.
    static const QRegularExpression sequence(QStringLiteral("\x1b\\[[0-9;]*[A-Za-z]"));
    QString line = QString(text).remove(sequence);
    // Trimming has to follow the removal: in a colour reset followed by `\r` and text, the
    // carriage return reaches the front only once the reset is gone.
    while (!line.isEmpty() && isLineBreak(line.front()))
        line.remove(0, 1);
    while (!line.isEmpty() && isLineBreak(line.back()))
        line.chop(1);
    // Bounding comes last, so removed sequences and line breaks do not count towards the limit.
    return LineLimit::bounded(line);
}

// What the log keeps of one line of a program's output, through the bytes' route.
QStringList keptOfOutputLine(const QByteArray& bytes)
{
    const LogText::Lines lines = LogText::cleaned(LineBatch(bytes + '\n'));
    QStringList kept;
    LineBatch(lines.bytes).forEachLine([&kept](QByteArrayView line) { kept.append(LineBatch::decoded(line)); });
    // The reported count must match the lines really present. A mismatch adds an entry that no
    // expected list contains, so the caller's comparison fails.
    if (kept.size() != lines.count)
        kept.append(QStringLiteral("<%1 counted>").arg(lines.count));
    return kept;
}

// Decodes before cleaning, so ill-formed bytes become replacement characters while a sequence
// still separates them. A line with nothing left gives an empty list, because the log stores no
// empty lines.
QStringList expectedOf(const QByteArray& bytes)
{
    const QString text = cleanedByTheExpression(LineBatch::decoded(bytes));
    return text.isEmpty() ? QStringList() : QStringList { text };
}

LineBatch batchOf(const QStringList& lines)
{
    LineBatch batch;
    for (const QString& line : lines)
        batch.append(line.toUtf8());
    return batch;
}

QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(prefix + QString::number(i));
    return lines;
}

} // namespace

// Qt Test runs the private slots. A slot ending in `_data` fills the table for the slot named
// without that ending, which then runs once for each row.
class TestLogStore : public QObject
{
    Q_OBJECT
private slots:
    void appendCleansText_data();
    void appendCleansText();
    void keepsExactlyTheLastLines_data();
    void keepsExactlyTheLastLines();
    void replacingTheLinesNotifies();

    void outputLinesAreCleanedAsTexts_data();
    void outputLinesAreCleanedAsTexts();
    void scannerAgreesWithTheExpression();
    void aBatchIsOneChange();
    void aBatchKeepsTheLastLinesInOrder();
    void everyAddedLineIsRecorded();
    void aSequenceSplitAcrossReadsIsRemoved();
};

void TestLogStore::appendCleansText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stored");
    const QString esc(QChar(0x1b));
    QTest::newRow("only a colour reset") << esc + "[0m" << QStringList();
    QTest::newRow("wrapped in colours") << esc + "[31mred" + esc + "[0m" << QStringList { "red" };
    QTest::newRow("sequences in a row") << esc + "[1;31m" + esc + "[2Kbold" << QStringList { "bold" };
    QTest::newRow("an unfinished sequence stays") << esc + "[31" << QStringList { esc + "[31" };
    QTest::newRow("carriage return and line feed") << "word\r\n" << QStringList { "word" };
    QTest::newRow("leading spaces kept") << "  two" << QStringList { "  two" };
    QTest::newRow("tabs kept") << "\tx\t" << QStringList { "\tx\t" };
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("newline characters only")
        << QString("\n\r\v\f") + QChar(0x85) + QChar(0x2028) + QChar(0x2029) << QStringList();
    QTest::newRow("inner line feed kept") << "a\nb" << QStringList { "a\nb" };
    QTest::newRow("colour then line end") << esc + "[32mok" + esc + "[0m\r" << QStringList { "ok" };
    // A stored line is at most 16 KiB long, a cut line's mark included.
    QTest::newRow("line of 16 KiB kept whole") << QString(16384, 'a') << QStringList { QString(16384, 'a') };
    // 16382 letters, a space and the ellipsis make 16384. The unit here is QString's UTF-16 code
    // unit, not the byte.
    QTest::newRow("longer line cut") << QString(100000, 'a') << QStringList { QString(16382, 'a') + " …" };
    QTest::newRow("length counted after the cleaning") << esc + "[31m" + QString(16384, 'a') + esc + "[0m\r\n"
                                                       << QStringList { QString(16384, 'a') };
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // The text has 16381 + 2 + 2 = 16385 code units, one too many. Keeping 16382 would end between
    // the halves of the pair, so the cut moves back to 16381.
    QTest::newRow("cut never splits a surrogate pair")
        << QString(16381, 'a') + pair + "bc" << QStringList { QString(16381, 'a') + " …" };
}

void TestLogStore::appendCleansText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, stored);
    LogStore log;
    QSignalSpy changed(&log, &LogStore::linesChanged);
    log.append(text);
    QCOMPARE(log.lines(), stored);
    QCOMPARE(changed.count(), stored.isEmpty() ? 0 : 1);
}

void TestLogStore::keepsExactlyTheLastLines_data()
{
    QTest::addColumn<int>("appended");
    QTest::newRow("below the bound") << 12;
    QTest::newRow("exactly the bound") << 5000;
    QTest::newRow("one over") << 5001;
    QTest::newRow("wrapped more than twice") << 12345;
}

void TestLogStore::keepsExactlyTheLastLines()
{
    QFETCH(int, appended);
    LogStore log;
    for (int i = 1; i <= appended; ++i)
        log.append(QString::number(i));
    const QStringList lines = log.lines();
    const int kept = std::min(appended, 5000);
    QCOMPARE(lines.size(), kept);
    QCOMPARE(log.count(), kept);
    // For 12345 appended lines the oldest one kept is 12345 - 5000 + 1 = 7346; for 12 it is 1.
    for (int i = 0; i < kept; ++i)
        QCOMPARE(lines.at(i), QString::number(appended - kept + 1 + i));
}

void TestLogStore::replacingTheLinesNotifies()
{
    LogStore log;
    // More lines than the bound, so the store has already dropped old ones when it is emptied.
    for (int i = 0; i < 6000; ++i)
        log.append("line");
    QSignalSpy changed(&log, &LogStore::linesChanged);
    log.setLines({});
    QCOMPARE(changed.count(), 1);
    QVERIFY(log.lines().isEmpty());
    log.append("after");
    QCOMPARE(log.lines(), QStringList { "after" });
}

void TestLogStore::outputLinesAreCleanedAsTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("stored");
    const QString esc(QChar(0x1b));
    QTest::newRow("colour sequences") << QByteArray("\x1b[33mWARNING:\x1b[0m fps") << QStringList { "WARNING: fps" };
    QTest::newRow("cursor sequences in a row") << QByteArray("\x1b[2K\x1b[1;1Hdrawn") << QStringList { "drawn" };
    QTest::newRow("only a sequence") << QByteArray("\x1b[0m") << QStringList();
    QTest::newRow("a private mode stays, as the expression has it")
        << QByteArray("\x1b[?25lhidden") << QStringList { esc + "[?25lhidden" };
    QTest::newRow("an operating system command stays")
        << QByteArray("\x1b]0;title\x07text") << QStringList { esc + "]0;title\atext" };
    QTest::newRow("a lone escape at the end stays") << QByteArray("end\x1b") << QStringList { "end" + esc };
    // The first escape is followed by another escape, not a bracket, so it stays, and the match
    // has to start at the second one.
    QTest::newRow("an escape before another sequence") << QByteArray("\x1b\x1b[31mred") << QStringList { esc + "red" };
    QTest::newRow("an unfinished sequence stays") << QByteArray("\x1b[31") << QStringList { esc + "[31" };
    QTest::newRow("a sequence, then the line's carriage return") << QByteArray("ok\x1b[0m\r") << QStringList { "ok" };
    QTest::newRow("line breaks bared by the cleaning")
        << QByteArray("\x1b[0m\r\xc2\x85text\xe2\x80\xa9\x1b[0m") << QStringList { "text" };
    QTest::newRow("separators at both ends") << QByteArray("\xe2\x80\xa8two  \xe2\x80\xa9") << QStringList { "two  " };
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("a byte-order mark is a character")
        << QByteArray("\xef\xbb\xbfx") << QStringList { QChar(0xFEFF) + QString("x") };
    // Removed from the bytes, the sequence would join the two halves of "é" into one character.
    QTest::newRow("ill-formed bytes around a sequence")
        << QByteArray("\xc3\x1b[0m\xa9") << QStringList { QString(2, QChar(0xFFFD)) };
    // The expected text comes from the reference itself, so this row checks only that the store
    // agrees with it.
    QTest::newRow("an ill-formed end before a carriage return")
        << QByteArray("a\xe2\x80\r") << expectedOf("a\xe2\x80\r");
    QTest::newRow("a long line with sequences, cut after the cleaning")
        << "\x1b[31m" + QByteArray(20000, 'a') << QStringList { QString(16382, 'a') + " …" };
}

void TestLogStore::outputLinesAreCleanedAsTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, stored);
    // Checks the row against the reference first, which tells a wrong row from a wrong store.
    QCOMPARE(expectedOf(bytes), stored);
    LogStore log;
    log.appendOutput(LineBatch(bytes + '\n'));
    QCOMPARE(log.lines(), stored);
}

// Every line of up to four pieces from a set of troublesome ones, and many longer ones at random.
void TestLogStore::scannerAgreesWithTheExpression()
{
    // Some pieces are fragments that mean something only together: `\xc3` and `\xa9` form one
    // character, and a lone escape followed by `[`, `3` and `m` forms a sequence. No piece may
    // hold a line feed, which would split the line, or `\x01`, which marks the pieces below.
    const QList<QByteArray> pieces { "\x1b",
                                     "\x1b[0m",
                                     "\x1b[1;31m",
                                     "[",
                                     "]",
                                     "3",
                                     ";",
                                     "m",
                                     "?",
                                     "x",
                                     " ",
                                     "\r",
                                     "\x0c",
                                     "\xc3",
                                     "\xa9",
                                     "\xc2\x85",
                                     "\xe2\x80\xa8",
                                     "\xe2\x80\xa9",
                                     "\xef\xbb\xbf" };
    QList<QByteArray> lines { QByteArray() };
    for (int length = 1; length <= 4; ++length) {
        // Iterates over a copy, because `lines` grows inside the loop.
        const QList<QByteArray> shorter = lines;
        for (const QByteArray& line : shorter) {
            // Each piece is preceded by `\x01`, so counting the marks gives a line's number of
            // pieces, and only lines of the previous length are extended. With 19 pieces this
            // makes 1 + 19 + 361 + 6859 + 130321 = 137561 lines, the empty one included.
            if (line.count('\x01') + 1 == length)
                for (const QByteArray& piece : pieces)
                    lines.append(line + '\x01' + piece);
        }
    }
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    QRandomGenerator random(20261218);
    for (int count = 0; count < 20000; ++count) {
        QByteArray line;
        for (int length = random.bounded(5, 16); length > 0; --length)
            line += '\x01' + pieces.at(random.bounded(int(pieces.size())));
        lines.append(line);
    }
    for (QByteArray line : lines) {
        // Taking the marks out lets neighbouring pieces join into sequences and characters.
        line.replace('\x01', QByteArray());
        const QStringList kept = keptOfOutputLine(line);
        if (kept != expectedOf(line))
            QFAIL(qPrintable("differs for " + line.toPercentEncoding()));
    }
}

void TestLogStore::aBatchIsOneChange()
{
    LogStore log;
    QSignalSpy changed(&log, &LogStore::linesChanged);
    // The empty line is dropped and three lines remain, yet the signal comes once for the batch,
    // not once for each line.
    log.appendOutput(batchOf({ "first", "", "\x1b[31msecond\x1b[0m", "third\r" }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.lines(), (QStringList { "first", "second", "third" }));
    QCOMPARE(log.added(), 3);
    // A batch that cleans to nothing changes nothing.
    log.appendOutput(batchOf({ "\x1b[0m", "", "\r" }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.added(), 3);
}

void TestLogStore::aBatchKeepsTheLastLinesInOrder()
{
    LogStore log;
    log.append("• before");
    log.appendOutput(batchOf(numbered("early ", 1, 3000)));
    log.append("• between");
    // This batch alone exceeds the bound: it pushes out everything before it and its own first
    // 7345 lines. The total in added() still counts them.
    log.appendOutput(batchOf(numbered("late ", 1, 12345)));
    QCOMPARE(log.count(), 5000);
    QCOMPARE(log.lines(), numbered("late ", 7346, 12345));
    QCOMPARE(log.added(), 2 + 3000 + 12345);
    log.appendOutput(batchOf(numbered("small ", 1, 2)));
    log.append("• after");
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 5000);
    // Three more lines push out late 7346 to 7348, which leaves 4997 late lines ahead of the new
    // ones.
    QCOMPARE(lines.first(), "late 7349");
    QCOMPARE(lines.mid(4997), (QStringList { "small 1", "small 2", "• after" }));
}

void TestLogStore::everyAddedLineIsRecorded()
{
    LogStore log;
    QByteArray recorded;
    // The recorder gets cleaned UTF-8 lines, each ended by a line feed, and gets all 6000 frames
    // although the log keeps 5000 lines.
    log.setRecorder([&recorded](const QByteArray& lines) { recorded += lines; });
    log.append("• Starting");
    QStringList output = numbered("\x1b[32mframe\x1b[0m ", 1, 6000);
    // Stands between frame 10 and frame 11 and cleans to nothing, so it must leave no blank line
    // in the record.
    output.insert(10, "\x1b[0m");
    log.appendOutput(batchOf(output));
    log.append("• Game closed normally");
    log.setRecorder({});
    log.append("• not recorded");
    const QByteArray expected
        = ("• Starting\n" + numbered("frame ", 1, 6000).join('\n') + "\n• Game closed normally\n").toUtf8();
    QCOMPARE(recorded, expected);
}

void TestLogStore::aSequenceSplitAcrossReadsIsRemoved()
{
    LogStore log;
    // The pauses spread the output over separate reads. The first break falls inside a colour
    // sequence, the second between an escape and its bracket, so neither sequence can be
    // recognised until the parts are joined into a line.
    const QString script = R"(printf 'a\033[3'; sleep 0.3; printf '1mred\033[0m\n\033'; sleep 0.3; printf '[0mb\n')";
    ManagedProcess process("sh", { "-c", script }, [&log](const LineBatch& batch) { log.appendOutput(batch); });
    QCOMPARE(Settle::wait(process.run()).value, 0);
    QCOMPARE(log.lines(), (QStringList { "ared", "b" }));
}

TARVEL_TEST_MAIN(TestLogStore)
#include "tst_LogStore.moc"

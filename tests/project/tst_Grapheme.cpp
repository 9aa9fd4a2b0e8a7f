/*
 * Checks Grapheme::firstCluster against the break cases in Unicode's test file. The data function
 * turns a line of the file into a text and the UTF-16 offsets of its breaks; without the file the
 * test is skipped. The test function then cuts the text by asking for the first cluster of what is
 * left until nothing remains, and compares the offsets. Empty text has its own test, as that loop
 * does not run for it.
 */
#include "TestMain.h"
#include "project/Grapheme.h"

#include <QFile>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString breakTestPath = u"/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"_s;

struct BreakCase
{
    QString text;
    QList<qsizetype> breaks;
};

// "÷ 0020 × 0308 ÷": code points in hex, with a break (÷) or none (×) between them; breaks become UTF-16
// offsets into the text.
std::optional<BreakCase> parseCase(QStringView marked)
{
    BreakCase result;
    for (const QStringView token : marked.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (token == u"÷") {
            // The length so far is the offset of the break: "÷ 0020 × 0308 ÷" gives 0 and 2.
            result.breaks.append(result.text.size());
        } else if (token != u"×") {
            bool isHex = false;
            const char32_t codePoint = token.toUInt(&isHex, 16);
            if (!isHex)
                return std::nullopt;
            // A code point above U+FFFF adds two UTF-16 units, so later breaks move by two.
            result.text.append(QChar::fromUcs4(codePoint));
        }
    }
    return result;
}

// A boundary restarts the rules, so the clusters of a text are its first cluster, then the first cluster of
// the rest, and so on.
QList<qsizetype> clusterBoundaries(QStringView text)
{
    QList<qsizetype> boundaries { 0 };
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = Grapheme::firstCluster(text.sliced(at)).size();
        // An empty cluster would repeat this loop for ever. Stopping leaves the end of the text
        // out of the list.
        if (length == 0)
            break;
        at += length;
        boundaries.append(at);
    }
    return boundaries;
}

} // namespace

class TestGrapheme : public QObject
{
    Q_OBJECT

private slots:
    // Unicode's own cases, one row per line of the file.
    void unicodeBreakTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("breaks");
        QFile file(breakTestPath);
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("Unicode's GraphemeBreakTest.txt is not installed: install the package unicode-data");
        int rows = 0;
        for (int number = 1; !file.atEnd(); ++number) {
            const QString line = QString::fromUtf8(file.readLine());
            const qsizetype hash = line.indexOf(u'#');
            // This view points into `line`, which must outlive the parsing.
            const QStringView marked = QStringView(line).first(hash < 0 ? line.size() : hash).trimmed();
            if (marked.isEmpty())
                continue;
            const std::optional<BreakCase> parsed = parseCase(marked);
            QVERIFY2(parsed, qPrintable(u"line %1 cannot be read: %2"_s.arg(number).arg(line)));
            const QString comment = hash < 0 ? QString() : line.sliced(hash + 1).trimmed();
            QTest::addRow("line %d: %s", number, qPrintable(comment)) << parsed->text << parsed->breaks;
            ++rows;
        }
        // Fails if the file opens but holds only comments and blank lines.
        QVERIFY2(rows > 0, qPrintable(breakTestPath + " holds no cases"));
    }

    void unicodeBreakTest()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, breaks);
        QCOMPARE(clusterBoundaries(text), breaks);
    }

    void emptyTextHasNoCluster() { QVERIFY(Grapheme::firstCluster(u"").isEmpty()); }
};

TARVEL_TEST_MAIN(TestGrapheme)
#include "tst_Grapheme.moc"

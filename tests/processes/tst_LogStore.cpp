#include "TestMain.h"
#include "processes/LogStore.h"

#include <QSignalSpy>

class TestLogStore : public QObject
{
    Q_OBJECT
private slots:
    void appendCleansText_data();
    void appendCleansText();
    void keepsExactlyTheLastLines_data();
    void keepsExactlyTheLastLines();
    void replacingTheLinesNotifies();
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
    QTest::newRow("longer line cut") << QString(100000, 'a') << QStringList { QString(16382, 'a') + " …" };
    QTest::newRow("length counted after the cleaning") << esc + "[31m" + QString(16384, 'a') + esc + "[0m\r\n"
                                                       << QStringList { QString(16384, 'a') };
    const QString pair = QString::fromUcs4(U"\U0001F600");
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
    for (int i = 0; i < kept; ++i)
        QCOMPARE(lines.at(i), QString::number(appended - kept + 1 + i));
}

void TestLogStore::replacingTheLinesNotifies()
{
    LogStore log;
    for (int i = 0; i < 6000; ++i)
        log.append("line");
    QSignalSpy changed(&log, &LogStore::linesChanged);
    log.setLines({});
    QCOMPARE(changed.count(), 1);
    QVERIFY(log.lines().isEmpty());
    log.append("after");
    QCOMPARE(log.lines(), QStringList { "after" });
}

TARVEL_TEST_MAIN(TestLogStore)
#include "tst_LogStore.moc"

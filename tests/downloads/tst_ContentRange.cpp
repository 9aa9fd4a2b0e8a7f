/*
 * Checks which Content-Range header values ContentRange::parse accepts and what it reads from
 * them. Each table row holds a header, whether it is valid and the numbers expected; the test
 * compares validity first and the numbers only for accepted headers. Many rows sit at the limits
 * of qint64, where a sum or a conversion could overflow.
 */
#include "TestMain.h"
#include "downloads/ContentRange.h"

#include <QTest>

class TestContentRange : public QObject
{
    Q_OBJECT
private slots:
    void parsesOnlyARepresentableRange_data();
    void parsesOnlyARepresentableRange();
};

void TestContentRange::parsesOnlyARepresentableRange_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("total"); // -1: "*"
    QTest::newRow("the rest") << QByteArray("bytes 1000-4999/5000") << true << qint64(1000) << qint64(4999)
                              << qint64(5000);
    QTest::newRow("total unknown") << QByteArray("bytes 0-99/*") << true << qint64(0) << qint64(99) << qint64(-1);
    QTest::newRow("blanks around") << QByteArray(" bytes 5-9/10 ") << true << qint64(5) << qint64(9) << qint64(10);
    // The last byte is one below the total, the highest position allowed, and the length,
    // 9223372036854775806 - 1 + 1, still fits qint64.
    QTest::newRow("largest last byte") << QByteArray("bytes 1-9223372036854775806/9223372036854775807") << true
                                       << qint64(1) << qint64(9223372036854775806) << qint64(9223372036854775807);
    // Every number fits, but the last byte equals the total; positions count from 0, so it must be
    // below it.
    QTest::newRow("last byte past the total") << QByteArray("bytes 1000-9223372036854775807/9223372036854775807")
                                              << false << qint64(0) << qint64(0) << qint64(0);
    // Both ends fit qint64, but the length would be 9223372036854775807 + 1, which does not.
    QTest::newRow("length past a number")
        << QByteArray("bytes 0-9223372036854775807/*") << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("number past qint64") << QByteArray("bytes 0-9223372036854775808/*") << false << qint64(0)
                                        << qint64(0) << qint64(0);
    QTest::newRow("total past qint64") << QByteArray("bytes 0-9/99999999999999999999") << false << qint64(0)
                                       << qint64(0) << qint64(0);
    QTest::newRow("backwards") << QByteArray("bytes 10-9/20") << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("unsatisfied") << QByteArray("bytes */20") << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("negative") << QByteArray("bytes -1-9/20") << false << qint64(0) << qint64(0) << qint64(0);
    // Qt's own number conversion accepts a leading plus, so a successful conversion alone does not
    // make a header valid.
    QTest::newRow("signed") << QByteArray("bytes +1-9/20") << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("other unit") << QByteArray("items 0-9/20") << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("trailing text") << QByteArray("bytes 0-9/20x") << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << qint64(0) << qint64(0) << qint64(0);
}

void TestContentRange::parsesOnlyARepresentableRange()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, valid);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, total);
    const std::optional<ContentRange> range = ContentRange::parse(header);
    QCOMPARE(range.has_value(), valid);
    // The zeros in refused rows are only fillers, and an empty optional must not be dereferenced.
    if (!valid)
        return;
    QCOMPARE(range->first, first);
    QCOMPARE(range->last, last);
    QCOMPARE(range->total.value_or(-1), total);
    // Both ends are inclusive: 1000-4999 is 4000 bytes.
    QCOMPARE(range->length(), last - first + 1);
}

TARVEL_TEST_MAIN(TestContentRange)
#include "tst_ContentRange.moc"

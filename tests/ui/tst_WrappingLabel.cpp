// A wrapping label answers every height as a plain wrapping QLabel in the same state would, before and after each
// change that moves its text, however often it was asked before.

#include "TestMain.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <functional>

namespace {

using Change = std::function<void(QLabel&)>;

// Long enough to break into a different number of lines at the narrow and the wide widths.
const QString longText = QStringLiteral(
    "Downloads the game and the Godot engine once, about 110 MB. Nothing to type, and the words wrap where they must.");

QList<int> widths()
{
    return { 40, 90, 160, 320, 640 };
}

// Answers in the order of the widths, so two labels can be compared entry by entry.
QList<int> heights(const QLabel& label)
{
    QList<int> all;
    for (const int width : widths())
        all.append(label.heightForWidth(width));
    return all;
}

} // namespace

class TestWrappingLabel : public QObject
{
    Q_OBJECT
private slots:
    void heightsFollowEveryChange_data();
    void heightsFollowEveryChange();
};

void TestWrappingLabel::heightsFollowEveryChange_data()
{
    // Each change takes a plain QLabel, so both labels run the same code. Setters that are not
    // virtual, such as setText, are then called as QLabel's own, and the wrapping label must
    // notice the change by other means.
    QTest::addColumn<Change>("change");
    QTest::newRow("text") << Change([](QLabel& label) { label.setText(longText + longText); });
    QTest::newRow("shorter text") << Change([](QLabel& label) { label.setText(QStringLiteral("Play")); });
    QTest::newRow("font size") << Change([](QLabel& label) {
        QFont font = label.font();
        font.setPointSizeF(font.pointSizeF() * 2);
        label.setFont(font);
    });
    QTest::newRow("bold") << Change([](QLabel& label) {
        QFont font = label.font();
        font.setBold(true);
        label.setFont(font);
    });
    // The margins take 60 pixels from the line: of a width of 160, 100 remain for the text.
    QTest::newRow("contents margins") << Change([](QLabel& label) { label.setContentsMargins(30, 0, 30, 0); });
    QTest::newRow("margin") << Change([](QLabel& label) { label.setMargin(25); });
    QTest::newRow("frame") << Change([](QLabel& label) {
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.setLineWidth(12);
    });
    // QLabel lays its text out no narrower than its minimum width, so the widths from 40 to 320
    // are answered as if they were 500, and 640 stays as it was.
    QTest::newRow("minimum width") << Change([](QLabel& label) { label.setMinimumWidth(500); });
    QTest::newRow("indent") << Change([](QLabel& label) { label.setIndent(50); });
    QTest::newRow("no wrapping") << Change([](QLabel& label) { label.setWordWrap(false); });
}

void TestWrappingLabel::heightsFollowEveryChange()
{
    QFETCH(Change, change);
    WrappingLabel remembering(longText, nullptr);
    QLabel plain(longText);
    plain.setWordWrap(true);
    // Asked twice, as layouts do, so that the heights are remembered before the change.
    QCOMPARE(heights(remembering), heights(plain));
    QCOMPARE(heights(remembering), heights(plain));
    // Taken from the plain label, so the check that the change matters does not depend on the
    // label under test.
    const QList<int> before = heights(plain);
    change(remembering);
    change(plain);
    QVERIFY2(heights(plain) != before, "the change must move the text, or the case shows nothing");
    QCOMPARE(heights(remembering), heights(plain));
}

TARVEL_WIDGETS_TEST_MAIN(TestWrappingLabel)
#include "tst_WrappingLabel.moc"

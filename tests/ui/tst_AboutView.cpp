/*
 * Opens the About sheet on a real AppModel and checks its texts, its repository link, its keyboard
 * handling and its layout at two text sizes. The desktop is replaced by a recorder, so opened
 * pages can be read back from it and answers queued in it. A test that needs a particular game
 * description writes info.json to the launcher folder before it makes the model. Labels and
 * buttons are then found through the widget tree by their text.
 */
#include "LayoutProbe.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "ui/AboutView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const QString repositoryPath = "/quillon/godot-tarvel";

// The search goes through nested widgets and takes hidden labels too, so a match proves that the
// text is in the sheet, not that it can be seen.
QStringList texts(AboutView& sheet)
{
    QStringList found;
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        found.append(label->text());
    return found;
}

QString gameFacts(const ProjectInfo& info)
{
    return "Game: " + info.name + '\n' + info.copyright + "\nLicence: " + info.licenseName;
}

// Returns the first button whose text matches exactly, or null. Callers check the result before
// they use it.
QPushButton* button(AboutView& sheet, const QString& text)
{
    for (QPushButton* candidate : sheet.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

class TestAboutView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Qt Test runs this after each data row, even a failed one, so the 1.5 scale of one row does
    // not leak into the next test.
    void cleanup() { LayoutProbe::setTextScale(1); }

    void showsTheTextsAndCredits();
    void gameFactsFollowTheModel();
    void linkOpensTheRepositoryPage_data();
    void linkOpensTheRepositoryPage();
    void returnClosesTheSheet_data();
    void returnClosesTheSheet();
    void textsFitAtEveryTextSize_data();
    void textsFitAtEveryTextSize();

private:
    RecordingDesktop m_desktop;
};

void TestAboutView::init()
{
    TestFiles::clearLauncherFolder();
    // The recorder is a member and outlives a data row. Without the reset, links opened in one row
    // would still be in `opened` when the next row compares the list.
    m_desktop = RecordingDesktop();
}

void TestAboutView::showsTheTextsAndCredits()
{
    AppModel model(m_desktop, { "http", "127.0.0.1:1" });
    AboutView sheet(model);
    sheet.open();
    const QStringList shown = texts(sheet);
    QVERIFY2(shown.contains("About Tarvel"), qPrintable(shown.join('|')));
    // Nothing loaded: the placeholder's facts.
    QVERIFY(shown.contains(gameFacts(ProjectInfo::placeholder())));
    QVERIFY(shown.contains("Based on quillon/godot-tarvel, MIT License."));
    const QStringList credit = shown.filter("Godot Engine is also under the MIT License");
    // Requiring one match makes the index below valid and ensures that the names stand in the same
    // label as the licence sentence.
    QCOMPARE(credit.size(), 1);
    QVERIFY(credit[0].contains("© Juan Linietsky, Ariel Manzur"));
    QVERIFY(credit[0].contains("Godot Engine contributors"));
    QVERIFY(shown.contains("The game belongs to its author. This app is only a launcher: it downloads the game and "
                           "Godot and starts them. Nothing is sent anywhere except those downloads."));
    QCOMPARE(sheet.width(), 440);
    QVERIFY(sheet.height() >= sheet.minimumSizeHint().height());
}

void TestAboutView::gameFactsFollowTheModel()
{
    ProjectInfo cached;
    cached.name = "Tarvel Nights";
    cached.copyright = "Copyright (c) 2024 Night Owls";
    cached.licenseName = "GNU General Public License v3.0";
    TestFiles::write(LauncherFolder::root() + "/info.json", cached.toJson());
    AppModel model(m_desktop, { "http", "127.0.0.1:1" });
    AboutView sheet(model);
    sheet.open();
    QVERIFY(texts(sheet).contains(gameFacts(cached)));
    // Removing everything returns the model to the placeholder, and the open sheet with it.
    m_desktop.answers.enqueue(0);
    // The label is checked as soon as this returns, with no event loop run in between, so the
    // model and the open sheet must both have changed within the call. The answer has to be queued
    // beforehand for the same reason.
    model.removeEverything();
    QVERIFY(texts(sheet).contains(gameFacts(ProjectInfo::placeholder())));
}

void TestAboutView::linkOpensTheRepositoryPage_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("the code host") << "github.com" << QUrl("https://github.com/quillon/godot-tarvel") << false;
    QTest::newRow("by keyboard") << "github.com" << QUrl("https://github.com/quillon/godot-tarvel") << true;
    // The page is always asked for over https, whatever scheme the downloads use.
    QTest::newRow("a loopback host") << "127.0.0.1:1" << QUrl("https://127.0.0.1:1/quillon/godot-tarvel") << false;
    QTest::newRow("no address") << "not a host" << QUrl("file:///") << false;
}

void TestAboutView::linkOpensTheRepositoryPage()
{
    QFETCH(QString, host);
    QFETCH(QUrl, page);
    QFETCH(bool, byKeyboard);
    AppModel model(m_desktop, { "http", host });
    AboutView sheet(model);
    sheet.open();
    // The button shows the host and path without a scheme, such as
    // "github.com/quillon/godot-tarvel"; the scheme appears only in the address that is opened.
    QPushButton* link = button(sheet, host + repositoryPath);
    QVERIFY(link);
    if (byKeyboard) {
        link->setFocus();
        // Space presses the focused button. Return would not do here, since it closes the sheet.
        QTest::keyClick(link, Qt::Key_Space);
    } else {
        QTest::mouseClick(link, Qt::LeftButton);
    }
    // Comparing the whole list also catches a page opened twice by one press.
    QCOMPARE(m_desktop.opened, QList<QUrl> { page });
    QVERIFY(sheet.isVisible());
}

void TestAboutView::returnClosesTheSheet_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("the link") << "github.com/quillon/godot-tarvel";
    QTest::newRow("Done") << "Done";
}

void TestAboutView::returnClosesTheSheet()
{
    QFETCH(QString, focused);
    AppModel model(m_desktop);
    AboutView sheet(model);
    sheet.open();
    QPushButton* target = button(sheet, focused);
    QVERIFY(target);
    target->setFocus();
    // A focused push button in a QDialog normally takes Return as its own click. The row that
    // focuses the link therefore shows that Return closes the sheet and opens no page.
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), QDialog::Accepted);
    QVERIFY(m_desktop.opened.isEmpty());
}

void TestAboutView::textsFitAtEveryTextSize_data()
{
    QTest::addColumn<double>("textScale");
    QTest::newRow("desktop text") << 1.0;
    QTest::newRow("150 % text") << 1.5;
}

void TestAboutView::textsFitAtEveryTextSize()
{
    QFETCH(double, textScale);
    ProjectInfo cached;
    cached.name = "Tarvel: The Long and Winding Campaign Across the Seven Rivers of the Northern Marches";
    TestFiles::write(LauncherFolder::root() + "/info.json", cached.toJson());
    AppModel model(m_desktop, { "http", "127.0.0.1:1" });
    // The scale is set before the sheet is built, so the sheet is laid out with it from the start.
    LayoutProbe::setTextScale(textScale);
    AboutView sheet(model);
    sheet.open();
    // Widths and clipping are measured once the window is exposed, when its layout has been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // Larger text may widen the sheet, so 440 is a lower bound here and not the exact width.
    QVERIFY(sheet.width() >= 440);
    const QStringList outside = LayoutProbe::outsideWidth(sheet);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    const QStringList clipped = LayoutProbe::clippedTexts(sheet);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
}

TARVEL_WIDGETS_TEST_MAIN(TestAboutView)
#include "tst_AboutView.moc"

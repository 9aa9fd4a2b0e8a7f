#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/AppModel.h"
#include "downloads/Paths.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QLabel>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void showsTheGameAndTheState();
};

void TestMainWindow::showsTheGameAndTheState()
{
    TestFiles::clearLauncherFolder();
    ProjectInfo cached;
    cached.name = "Tarvel Nights";
    cached.tagline = "Night-time battles.";
    TestFiles::write(Paths::root() + "/info.json", cached.toJson());
    RecordingDesktop desktop;
    AppModel model(desktop);
    MainWindow window(model);
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts.append(label->text());
    QVERIFY2(texts.contains("Tarvel Nights"), qPrintable(texts.join('|')));
    QVERIFY(texts.contains("Night-time battles."));
    QVERIFY(texts.contains("Not downloaded"));
    QCOMPARE(window.windowTitle(), "Tarvel");
    QVERIFY(window.minimumWidth() >= 560 && window.minimumHeight() >= 640);
}

TARVEL_WIDGETS_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"

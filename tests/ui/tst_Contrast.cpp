// The window as it is painted, in a light and a dark palette: every text reads at 4.5:1 on what lies under it, and
// every control that takes the keyboard focus shows it at 3:1 against what surrounds it. Backgrounds and focus
// indicators are read from the pixels the widgets paint.

#include "GameServer.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/AppModel.h"
#include "ui/AboutView.h"
#include "ui/Contrast.h"
#include "ui/FailureView.h"
#include "ui/LineListView.h"
#include "ui/LogView.h"
#include "ui/MainWindow.h"
#include "ui/ProminentButton.h"
#include "ui/SegmentButton.h"
#include "ui/SettingsView.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace {

// The desktop's palettes as the launcher meets them: Qt's own light one and a dark one with a light accent, as
// KDE's Breeze Dark has.
QPalette paletteNamed(const QString& name)
{
    if (name == "light")
        return QApplication::style()->standardPalette();
    QPalette dark;
    const QColor window(49, 54, 59), text(239, 240, 241), base(35, 38, 41);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(61, 174, 233));
        dark.setColor(group, QPalette::HighlightedText, QColor(252, 252, 252));
        dark.setColor(group, QPalette::Link, QColor(29, 153, 243));
        dark.setColor(group, QPalette::Light, QColor(64, 70, 76));
        dark.setColor(group, QPalette::Midlight, QColor(59, 64, 69));
        dark.setColor(group, QPalette::Mid, QColor(39, 43, 47));
        dark.setColor(group, QPalette::Dark, QColor(27, 30, 32));
        dark.setColor(group, QPalette::Shadow, QColor(18, 20, 21));
    }
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 113, 115));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 113, 115));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 113, 115));
    return dark;
}

// What the window shows while the colours are read.
enum class Moment { idle, needs, downloading, failed, starting };

// A shown, active window in the palette, on a model brought to the moment. Its work is stopped at the end.
struct PaintedWindow
{
    RecordingDesktop desktop;
    GameServer server;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;

    PaintedWindow(const QString& palette, Moment moment)
    {
        QApplication::setPalette(paletteNamed(palette));
        TestFiles::clearLauncherFolder();
        if (moment == Moment::failed)
            GameServer::installOnDisk("play print err ERROR: Vulkan\nplay exit 1\n");
        if (moment == Moment::starting)
            GameServer::installOnDisk("play stay\n");
        if (moment == Moment::downloading)
            server.http().serve(GameServer::gamePath, { .body = QByteArray(400000, 'z'), .bytesPerSecond = 20000 });
        // Nothing answers on port 1: Play fails at once there.
        model = std::make_unique<AppModel>(
            desktop, moment == Moment::needs ? CodeHost { "http", "127.0.0.1:1" } : server.codeHost());
        window = std::make_unique<MainWindow>(*model);
        window->resize(560, 1400);
        window->show();
        window->activateWindow();
    }

    ~PaintedWindow()
    {
        model->cancel();
        // Destroying the model under a running task would let the task resume on freed memory.
        if (!QTest::qWaitFor([this] { return !model->busy(); }, 10000))
            qFatal("the model's work did not end");
        window.reset();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    bool reach(Moment moment)
    {
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        if (moment == Moment::idle)
            return true;
        model->play();
        return QTest::qWaitFor(
            [&] {
                switch (moment) {
                case Moment::needs:
                    return model->state().is(AppState::Kind::needs);
                case Moment::downloading:
                    return model->state().is(AppState::Kind::downloading) && !model->detail().isEmpty();
                case Moment::failed:
                    return model->failure().has_value() && !model->busy()
                        && window->findChild<FailureView*>()->isVisible();
                case Moment::starting:
                    return model->state().is(AppState::Kind::starting);
                case Moment::idle:
                    break;
                }
                return true;
            },
            20000);
    }

    QImage shot() const { return window->grab().toImage(); }
};

QRect areaOf(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The image's own pixels under an area given in the window's logical pixels, for any scale.
QRect inPixels(const QImage& image, const QRect& area)
{
    const qreal scale = image.devicePixelRatio();
    return QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale).toAlignedRect() & image.rect();
}

QColor mostCommon(const QImage& image, const QRect& logical)
{
    const QRect area = inPixels(image, logical);
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb common = 0;
    int most = -1;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > most) {
            most = count.value();
            common = count.key();
        }
    return QColor::fromRgb(common);
}

// Every colour the image has under an area given in the window's logical pixels.
QList<QColor> coloursIn(const QImage& image, const QRect& logical)
{
    const QRect area = inPixels(image, logical);
    QSet<QRgb> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            pixels.insert(image.pixel(x, y));
    QList<QColor> colours;
    for (const QRgb pixel : pixels)
        colours.append(QColor::fromRgb(pixel));
    return colours;
}

// The text colour a widget paints with, as it comes out on `background`. Small antialiased glyphs hardly ever cover a
// whole pixel, so it is taken from the widget rather than from its pixels.
QColor textColour(const QWidget* widget, const QColor& background)
{
    const auto* play = qobject_cast<const ProminentButton*>(widget);
    const QColor colour = play ? play->labelColor() : widget->palette().color(QPalette::WindowText);
    return Contrast::blend(colour, background, colour.alphaF());
}

// The pixels that taking the focus changed to a colour at 3:1 or more against `surround`.
int focusPixels(const QImage& before, const QImage& after, const QRect& logical, const QColor& surround)
{
    const QRect area = inPixels(before, logical);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)
                && Contrast::ratio(QColor::fromRgb(after.pixel(x, y)), surround) >= Contrast::control)
                ++count;
    return count;
}

QLabel* labelWithText(const QWidget& window, const QString& text)
{
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

QPushButton* buttonWithText(const QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Moment)

class TestContrast : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void ratiosAsWcagMeasures_data();
    void ratiosAsWcagMeasures();
    void atLeastMovesOnlyAsFarAsNeeded_data();
    void atLeastMovesOnlyAsFarAsNeeded();
    void everyTextReads_data();
    void everyTextReads();
    void everyFocusShows_data();
    void everyFocusShows();
    void theCheckedChoiceStandsOut_data();
    void theCheckedChoiceStandsOut();
};

void TestContrast::ratiosAsWcagMeasures_data()
{
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    QTest::newRow("either way round") << QColor(Qt::white) << QColor(118, 118, 118) << 4.54;
}

void TestContrast::ratiosAsWcagMeasures()
{
    QFETCH(QColor, one);
    QFETCH(QColor, other);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(Contrast::ratio(one, other) - ratio) < 0.01,
             qPrintable(QString::number(Contrast::ratio(one, other))));
}

void TestContrast::atLeastMovesOnlyAsFarAsNeeded_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("wanted");
    QTest::newRow("red on a light window") << QColor(255, 59, 48) << QColor(239, 239, 239) << 4.5;
    QTest::newRow("red on a dark window") << QColor(255, 59, 48) << QColor(49, 54, 59) << 4.5;
    QTest::newRow("a light accent under white") << QColor(61, 174, 233) << QColor(252, 252, 252) << 4.5;
    QTest::newRow("already enough") << QColor(Qt::black) << QColor(Qt::white) << 4.5;
}

void TestContrast::atLeastMovesOnlyAsFarAsNeeded()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(double, wanted);
    const QColor moved = Contrast::atLeast(colour, background, wanted);
    QVERIFY(Contrast::ratio(moved, background) >= wanted);
    if (Contrast::ratio(colour, background) >= wanted) {
        QCOMPARE(moved, colour);
        return;
    }
    // Just past the ratio, not beyond: the colour keeps as much of itself as it can.
    QVERIFY2(Contrast::ratio(moved, background) < wanted + 0.1,
             qPrintable(QString::number(Contrast::ratio(moved, background))));
    QCOMPARE(moved.alpha(), 255);
}

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QString>("text"); // an object name, or "=" and the label's text
    for (const QString palette : { "light", "dark" }) {
        const auto row = [&](const char* what, Moment moment, const QString& text) {
            QTest::addRow("%s, %s", qPrintable(palette), what) << palette << moment << text;
        };
        row("tagline", Moment::idle, "tagline");
        row("licence", Moment::idle, "licenceLine");
        row("3D hint", Moment::idle, "threeDHint");
        row("size note", Moment::idle, "downloadNote");
        row("no controls listed", Moment::idle, "=The README does not list controls: see README.");
        row("Play's label", Moment::idle, "playButton");
        row("progress detail", Moment::downloading, "detailLine");
        row("error line", Moment::needs, "needsMessage");
    }
}

void TestContrast::everyTextReads()
{
    QFETCH(QString, palette);
    QFETCH(Moment, moment);
    QFETCH(QString, text);
    PaintedWindow painted(palette, moment);
    QVERIFY(painted.reach(moment));
    QWidget* shown = text.startsWith('=') ? labelWithText(*painted.window, text.mid(1))
                                          : painted.window->findChild<QWidget*>(text);
    QVERIFY(shown && shown->isVisible());
    QRect area = areaOf(shown, painted.window.get());
    if (auto* play = qobject_cast<ProminentButton*>(shown))
        area = QRect(play->mapTo(painted.window.get(), play->bodyRect().topLeft()), play->bodyRect().size());
    // What lies under the text is read from the pixels: the window, the controls box's tint or Play's fill.
    const QColor background = mostCommon(painted.shot(), area);
    const double contrast = Contrast::ratio(textColour(shown, background), background);
    QVERIFY2(contrast >= Contrast::text, qPrintable(QString::number(contrast, 'f', 2) + ":1"));
}

void TestContrast::everyFocusShows_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QString>("control"); // an object name, "=" and a button's text, or a box
    for (const QString palette : { "light", "dark" }) {
        const auto row = [&](const char* what, Moment moment, const QString& control) {
            QTest::addRow("%s, %s", qPrintable(palette), what) << palette << moment << control;
        };
        row("Play", Moment::idle, "playButton");
        row("Show log", Moment::idle, "showLogButton");
        row("Settings", Moment::idle, "settingsButton");
        row("About", Moment::idle, "aboutButton");
        row("Cancel", Moment::downloading, "cancelButton");
        row("Stop", Moment::starting, "stopButton");
        row("failure box", Moment::failed, "failure box");
        row("Copy", Moment::failed, "=Copy");
        row("log box", Moment::idle, "log box");
        row("About link", Moment::idle, "about link");
    }
}

void TestContrast::everyFocusShows()
{
    QFETCH(QString, palette);
    QFETCH(Moment, moment);
    QFETCH(QString, control);
    PaintedWindow painted(palette, moment);
    QVERIFY(painted.reach(moment));
    QWidget* surface = painted.window.get();
    QWidget* focusable = nullptr;
    if (control == "failure box") {
        focusable = painted.window->findChild<FailureView*>()->findChild<LineListView*>();
    } else if (control == "log box" || control == "about link") {
        const bool log = control == "log box";
        QTest::mouseClick(painted.window->findChild<QPushButton*>(log ? "showLogButton" : "aboutButton"),
                          Qt::LeftButton);
        surface = log ? static_cast<QWidget*>(painted.window->findChild<LogView*>())
                      : painted.window->findChild<AboutView*>();
        QVERIFY(surface && QTest::qWaitForWindowExposed(surface));
        surface->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(surface));
        focusable = log ? static_cast<QWidget*>(surface->findChild<LineListView*>())
                        : buttonWithText(*surface, painted.server.codeHost().host + "/quillon/godot-tarvel");
    } else if (control.startsWith('=')) {
        focusable = buttonWithText(*surface, control.mid(1));
    } else {
        focusable = surface->findChild<QWidget*>(control);
    }
    QVERIFY(focusable && focusable->isVisible());
    // Something else has the focus first, so that the control is seen without it and then with it.
    QWidget* elsewhere = nullptr;
    for (QWidget* other : surface->findChildren<QPushButton*>())
        if (other != focusable && other->isVisible() && other->isEnabled())
            elsewhere = other;
    QVERIFY(elsewhere);
    elsewhere->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!focusable->hasFocus());
    const QImage before = surface->grab().toImage();
    focusable->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focusable->hasFocus());
    const QImage after = surface->grab().toImage();

    const QRect area = areaOf(focusable, surface).adjusted(-3, -3, 3, 3);
    const int shown = focusPixels(before, after, area, surface->palette().color(QPalette::Window));
    // At least half the control's outline, so that it reads as a ring and not as a speck.
    const int wanted = qRound((focusable->width() + focusable->height()) * before.devicePixelRatio());
    QVERIFY2(shown >= wanted, qPrintable(QString("%1 of %2 pixels").arg(shown).arg(wanted)));
}

void TestContrast::theCheckedChoiceStandsOut_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QStringList>("choices");
    for (const QString palette : { "light", "dark" }) {
        QTest::addRow("%s, window", qPrintable(palette)) << palette << QStringList { "Windowed", "Fullscreen" };
        QTest::addRow("%s, graphics", qPrintable(palette))
            << palette << QStringList { "Automatic", "Compatibility (OpenGL)" };
    }
}

// In the settings sheet, the checked one of a row of choices stands apart from the other at 3:1, its label reads on
// it at 4.5:1, and it shows the keyboard focus on itself.
void TestContrast::theCheckedChoiceStandsOut()
{
    QFETCH(QString, palette);
    QFETCH(QStringList, choices);
    QApplication::setPalette(paletteNamed(palette));
    TestFiles::clearLauncherFolder();
    RecordingDesktop desktop;
    AppModel model(desktop, CodeHost { "http", "127.0.0.1:1" });
    SettingsView sheet(model);
    sheet.show();
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    const auto choice = [&sheet](const QString& text) {
        for (auto* segment : sheet.findChildren<SegmentButton*>())
            if (segment->text() == text)
                return segment;
        return static_cast<SegmentButton*>(nullptr);
    };
    SegmentButton* checked = choice(choices[0]);
    SegmentButton* other = choice(choices[1]);
    QVERIFY(checked && other && checked->isChecked() && !other->isChecked());
    // The focus elsewhere, so that neither segment shows it yet.
    auto* resolution = sheet.findChild<QComboBox*>();
    QVERIFY(resolution);
    resolution->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(resolution->hasFocus());
    const QImage before = sheet.grab().toImage();
    // Inside the frame and the pixels it blends into: the checked fill is flat; the style shades the others' from top
    // to bottom, which are read without their label.
    const auto inside = [](const QWidget* segment) { return QRect(QPoint(), segment->size()).adjusted(4, 4, -4, -4); };
    const QColor fill = mostCommon(checked->grab().toImage(), inside(checked));
    const QString otherText = other->text();
    other->setText(QString());
    const QImage unlabelled = other->grab().toImage();
    other->setText(otherText);
    double apart = 21;
    for (const QColor& shade : coloursIn(unlabelled, inside(other)))
        apart = std::min(apart, Contrast::ratio(fill, shade));
    QVERIFY2(apart >= Contrast::control, qPrintable(QString::number(apart, 'f', 2) + ":1 apart"));
    const double label = Contrast::ratio(checked->checkedLabel(), fill);
    QVERIFY2(label >= Contrast::text, qPrintable(QString::number(label, 'f', 2) + ":1 for the label"));

    checked->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(checked->hasFocus());
    const QImage after = sheet.grab().toImage();
    const int shown = focusPixels(before, after, areaOf(checked, &sheet), fill);
    // At least half the segment's outline.
    const int wanted = qRound((checked->width() + checked->height()) * before.devicePixelRatio());
    QVERIFY2(shown >= wanted, qPrintable(QString("%1 of %2 pixels").arg(shown).arg(wanted)));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

TARVEL_WIDGETS_TEST_MAIN(TestContrast)
#include "tst_Contrast.moc"

/*
 * Renders the band into an image and checks single pixels of it: the diagonal gradient, the cut
 * corners and the white in the middle. Both tests get a fresh picture from drawn(), which starts
 * from full transparency, so alpha 0 means that nothing was painted there. Colours are compared
 * with a tolerance through distance(), because the samples lie a little inside the band.
 */
#include "TestMain.h"
#include "ui/HeroView.h"

#include <QApplication>
#include <QImage>

namespace {

// The largest difference in a single channel, with alpha left out: (10, 20, 30) against (12, 50,
// 25) gives 30.
int distance(const QColor& a, const QColor& b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

QImage drawn(QSize size)
{
    HeroView hero;
    hero.resize(size);
    hero.show();
    // Without the window's background, so that what the band leaves out stays transparent.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    hero.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestHeroView : public QObject
{
    Q_OBJECT
private slots:
    void gradientRunsFromCornerToCorner_data();
    void gradientRunsFromCornerToCorner();
    void cornersAreCutAndTheFlagsWhite();
};

void TestHeroView::gradientRunsFromCornerToCorner_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrowest window") << QSize(512, HeroView::bandHeight);
    QTest::newRow("wide window") << QSize(1400, HeroView::bandHeight);
}

// The first colour at the top-left, the last at the bottom-right, and the middle one along the other diagonal
// whatever the band's width.
void TestHeroView::gradientRunsFromCornerToCorner()
{
    QFETCH(QSize, size);
    const QImage image = drawn(size);
    const QList<QColor> colors = HeroView::gradientColors();
    const int w = size.width(), h = size.height();
    const auto at = [&image](int x, int y) { return image.pixelColor(x, y); };
    // Samples stay 12 pixels off the edges because the corner pixels themselves are transparent.
    // That far in, the gradient has already left its end colours, hence the wider limit of 30 for
    // them.
    const int inset = 12;
    QVERIFY(distance(at(inset, inset), colors[0]) < 30);
    QVERIFY(distance(at(w - inset, h - inset), colors[2]) < 30);
    QVERIFY2(distance(at(inset, h - inset), colors[1]) < 12, qPrintable(at(inset, h - inset).name()));
    QVERIFY2(distance(at(w - inset, inset), colors[1]) < 12, qPrintable(at(w - inset, inset).name()));
}

void TestHeroView::cornersAreCutAndTheFlagsWhite()
{
    const QSize size(512, HeroView::bandHeight);
    const QImage image = drawn(size);
    for (const QPoint corner : { QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                 QPoint(size.width() - 1, size.height() - 1) })
        QCOMPARE(image.pixelColor(corner).alpha(), 0);
    // The edges away from the corners are filled.
    QCOMPARE(image.pixelColor(size.width() / 2, 0).alpha(), 255);
    QCOMPARE(image.pixelColor(0, size.height() / 2).alpha(), 255);
    // A pixel counts by its lowest channel, so a strong gradient colour such as (255, 200, 40)
    // scores only 40 and just a near-white one scores high. Even over black, white at 92 % gives
    // about 234, which clears the limit of 225.
    int whitest = 0;
    for (int y = size.height() / 4; y < size.height() * 3 / 4; ++y)
        for (int x = size.width() / 3; x < size.width() * 2 / 3; ++x)
            whitest = std::max(whitest,
                               std::min({ image.pixelColor(x, y).red(), image.pixelColor(x, y).green(),
                                          image.pixelColor(x, y).blue() }));
    // White at 92 % over the gradient.
    QVERIFY2(whitest > 225, qPrintable(QString::number(whitest)));
}

TARVEL_WIDGETS_TEST_MAIN(TestHeroView)
#include "tst_HeroView.moc"

/*
 * Checks the blurred shadow made from an opaque shape by reading alpha values along the middle row
 * and column of a small test image. The constants place the square so that both directions and
 * both halves must match, which lets one loop check four sides. A second test looks at colour,
 * size and pixel ratio.
 */
#include "TestMain.h"
#include "ui/SoftShadow.h"

#include <QGuiApplication>
#include <QImage>

namespace {

constexpr int side = 60;
constexpr int squareFrom = 20;
// Inclusive, so the square is 20 pixels wide with 20 free on either side. Mirroring maps 20 to 59
// - 20 = 39.
constexpr int squareTo = 39;

// An opaque square in the middle of a transparent image.
QImage square(qreal ratio = 1)
{
    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    for (int y = squareFrom; y <= squareTo; ++y)
        for (int x = squareFrom; x <= squareTo; ++x)
            shape.setPixelColor(x, y, Qt::black);
    // Changes how the image is interpreted and not its 60 × 60 pixels.
    shape.setDevicePixelRatio(ratio);
    return shape;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

class TestSoftShadow : public QObject
{
    Q_OBJECT
private slots:
    void spreadsThreeRadiiAndFades_data();
    void spreadsThreeRadiiAndFades();
    void takesTheColourAndThePixelRatio();
};

void TestSoftShadow::spreadsThreeRadiiAndFades_data()
{
    QTest::addColumn<int>("radius");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
}

// Solid deep inside the shape, gone three radii beyond its edge, fading evenly in between, alike on every side.
void TestSoftShadow::spreadsThreeRadiiAndFades()
{
    QFETCH(int, radius);
    const QImage shadow = SoftShadow::of(square(), radius, Qt::black);
    // Gives 29. At radius 3 the blur reaches 9 pixels, from 29 back to 20, which is still inside
    // the square.
    const int middle = (squareFrom + squareTo) / 2;
    QCOMPARE(alphaAt(shadow, middle, middle), 255);
    QCOMPARE(alphaAt(shadow, squareFrom - 3 * radius - 1, middle), 0);
    QCOMPARE(alphaAt(shadow, middle, squareTo + 3 * radius + 1), 0);
    QVERIFY(alphaAt(shadow, squareFrom - 3 * radius, middle) > 0);
    int previous = 0;
    // For radius 2 this runs from 13, one pixel beyond the blur, to 26; the mirrored column of 13
    // is 46.
    for (int x = squareFrom - 3 * radius - 1; x <= squareFrom + 3 * radius; ++x) {
        const int alpha = alphaAt(shadow, x, middle);
        QVERIFY2(alpha >= previous, qPrintable(QString("at %1: %2 after %3").arg(x).arg(alpha).arg(previous)));
        QCOMPARE(alphaAt(shadow, middle, x), alpha);
        QCOMPARE(alphaAt(shadow, side - 1 - x, middle), alpha);
        previous = alpha;
    }
    // Halfway at the edge itself, which lies between the last pixel outside and the first inside.
    const int edge = (alphaAt(shadow, squareFrom - 1, middle) + alphaAt(shadow, squareFrom, middle)) / 2;
    QVERIFY2(qAbs(edge - 128) <= 8, qPrintable(QString::number(edge)));
}

void TestSoftShadow::takesTheColourAndThePixelRatio()
{
    const QColor color = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.33f);
    const QImage shadow = SoftShadow::of(square(2), 2, color);
    QCOMPARE(shadow.size(), QSize(side, side));
    QCOMPARE(shadow.devicePixelRatio(), 2.0);
    const QColor middle = shadow.pixelColor(side / 2, side / 2);
    // Alpha is 0.33 × 255, rounded to 84. At that alpha a premultiplied pixel holds colours in
    // steps of about 3, hence the tolerance of 2 below.
    QCOMPARE(middle.alpha(), color.alpha());
    QVERIFY(qAbs(middle.red() - color.red()) <= 2);
    QVERIFY(qAbs(middle.green() - color.green()) <= 2);
    QVERIFY(qAbs(middle.blue() - color.blue()) <= 2);
    QCOMPARE(shadow.pixelColor(0, 0).alpha(), 0);
}

TARVEL_WIDGETS_TEST_MAIN(TestSoftShadow)
#include "tst_SoftShadow.moc"

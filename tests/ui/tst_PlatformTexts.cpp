/*
 * Checks the wording that depends on the operating system by handing PlatformTexts a fixed
 * HostPlatform, so both variants are tested on whichever machine runs the test.
 */
#include "TestMain.h"
#include "ui/PlatformTexts.h"

using Os = HostPlatform::Os;
using Arch = HostPlatform::Arch;

class TestPlatformTexts : public QObject
{
    Q_OBJECT
private slots:
    void namesThePlatformsOwnThings_data();
    void namesThePlatformsOwnThings();
};

void TestPlatformTexts::namesThePlatformsOwnThings_data()
{
    // The type given here must match the QFETCH below, as QTest compares the two by type name when
    // the row is read.
    QTest::addColumn<HostPlatform>("platform");
    QTest::addColumn<QString>("reveal");
    QTest::addColumn<QString>("threeD");
    QTest::newRow("macOS") << HostPlatform { Os::macOS, Arch::arm64 } << "Reveal in Finder"
                           << "This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).";
    QTest::newRow("Linux") << HostPlatform { Os::gnuLinux, Arch::x86_64 } << "Show in File Manager"
                           << "This is a 3D game: it runs best on a fast computer with a dedicated graphics card.";
}

void TestPlatformTexts::namesThePlatformsOwnThings()
{
    QFETCH(HostPlatform, platform);
    QFETCH(QString, reveal);
    QFETCH(QString, threeD);
    // The platform is passed in explicitly; a call without it would speak for the host.
    QCOMPARE(PlatformTexts::revealLabel(platform), reveal);
    QCOMPARE(PlatformTexts::threeDHint(platform), threeD);
}

TARVEL_TEST_MAIN(TestPlatformTexts)
#include "tst_PlatformTexts.moc"

/*
 * Fills a QtTest data table that pairs each window mode with the game's own size and with one
 * fixed size. The mode option is expected in every row, "--resolution" only with a fixed size.
 */
#include "WindowOptionCases.h"

#include "core/ResolutionChoice.h"

#include <QStringList>
#include <QTest>

namespace WindowOptionCases {

void addRows()
{
    // Columns come before rows, and each row gives its values in this order and in exactly these
    // types, hence the explicit ResolutionChoice and QStringList.
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<ResolutionChoice>("resolution");
    QTest::addColumn<QStringList>("windowOptions");
    QTest::newRow("windowed, game's size")
        << false << ResolutionChoice(ResolutionChoice::gameDefault) << QStringList { "--windowed" };
    QTest::newRow("full screen, 1080") << true << ResolutionChoice(ResolutionChoice::r1080)
                                       << QStringList { "--fullscreen", "--resolution", "1920x1080" };
    QTest::newRow("full screen, game's size")
        << true << ResolutionChoice(ResolutionChoice::gameDefault) << QStringList { "--fullscreen" };
    QTest::newRow("windowed, 720") << false << ResolutionChoice(ResolutionChoice::r720)
                                   << QStringList { "--windowed", "--resolution", "1280x720" };
}

} // namespace WindowOptionCases

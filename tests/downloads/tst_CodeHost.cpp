/*
 * Checks the addresses CodeHost builds for the repository page, the game archive, the engine
 * builds and their checksum list, and which repository addresses it turns into an addon archive
 * address. Every result is compared as a value, so no server has to run. The _data slot fills a
 * table, and Qt Test runs the slot of the same name once for each row.
 */
#include "TestMain.h"
#include "downloads/CodeHost.h"

class TestCodeHost : public QObject
{
    Q_OBJECT
private slots:
    void addressesOfTheShippedHost();
    void addonArchiveOnlyFromTheHostItself_data();
    void addonArchiveOnlyFromTheHostItself();
};

void TestCodeHost::addressesOfTheShippedHost()
{
    const CodeHost host;
    QCOMPARE(host.repositoryPage(), QUrl("https://github.com/quillon/godot-tarvel"));
    QCOMPARE(host.gameArchive(), QUrl("https://github.com/quillon/godot-tarvel/archive/refs/heads/main.zip"));
    QCOMPARE(host.checksumList("4.3-stable"),
             QUrl("https://github.com/godotengine/godot-builds/releases/download/4.3-stable/SHA512-SUMS.txt"));
    QCOMPARE(host.engineArchive("4.3-stable", "Godot_v4.3-stable_linux.x86_64.zip"),
             QUrl("https://github.com/godotengine/godot-builds/releases/download/4.3-stable/"
                  "Godot_v4.3-stable_linux.x86_64.zip"));
    // Scheme and host with port are replaced together, while the path stays the one used for the
    // default host.
    const CodeHost loopback { "http", "127.0.0.1:8123" };
    QCOMPARE(loopback.gameArchive(), QUrl("http://127.0.0.1:8123/quillon/godot-tarvel/archive/refs/heads/main.zip"));
}

void TestCodeHost::addonArchiveOnlyFromTheHostItself_data()
{
    QTest::addColumn<QString>("repository");
    QTest::addColumn<QString>("archive"); // empty: refused
    QTest::newRow("with .git") << "https://github.com/owner/addon.git"
                               << "https://github.com/owner/addon/archive/HEAD.zip";
    // Gives the same archive as the row above: a .git ending must be dropped before
    // /archive/HEAD.zip is appended.
    QTest::newRow("without .git") << "https://github.com/owner/addon"
                                  << "https://github.com/owner/addon/archive/HEAD.zip";
    QTest::newRow("another host") << "https://gitlab.com/owner/addon.git"
                                  << "";
    QTest::newRow("a host that only ends alike") << "https://evilgithub.com/owner/addon"
                                                 << "";
    // The host here is github.com.evil.example, so comparing only the start of the address would
    // accept it; the row above does the same for a comparison of the end.
    QTest::newRow("a host that only begins alike") << "https://github.com.evil.example/owner/addon"
                                                   << "";
    QTest::newRow("plain http") << "http://github.com/owner/addon.git"
                                << "";
    QTest::newRow("credentials before the host") << "https://user@github.com/owner/addon"
                                                 << "";
    QTest::newRow("another port") << "https://github.com:8443/owner/addon"
                                  << "";
    // This form has no scheme, so it does not name an https host even though github.com appears in
    // it.
    QTest::newRow("ssh form") << "git@github.com:owner/addon.git"
                              << "";
    QTest::newRow("relative") << "../addon.git"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCodeHost::addonArchiveOnlyFromTheHostItself()
{
    QFETCH(QString, repository);
    QFETCH(QString, archive);
    const std::optional<QUrl> found = CodeHost().addonArchive(repository);
    // A refusal must be an empty optional; an optional holding an empty QUrl would fail the
    // comparison.
    QCOMPARE(found, archive.isEmpty() ? std::nullopt : std::optional(QUrl(archive)));
}

TARVEL_TEST_MAIN(TestCodeHost)
#include "tst_CodeHost.moc"

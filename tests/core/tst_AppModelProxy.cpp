// Play through the proxy that http_proxy names. Qt never proxies a loopback address, so the code host is a name under
// ".test" that only the proxy knows.

#include "GameServer.h"
#include "PlayRun.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestProxy.h"
#include "core/AppModel.h"

class TestAppModelProxy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholePlayGoesThroughTheProxy();

private:
    TestProxy m_proxy;
    RecordingDesktop m_desktop;
};

void TestAppModelProxy::initTestCase()
{
    // Set before the test makes its model. The exceptions are removed in both spellings, since one
    // inherited from the environment could send requests past the proxy.
    qputenv("http_proxy", m_proxy.url().toEncoded());
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

void TestAppModelProxy::wholePlayGoesThroughTheProxy()
{
    const QString host = "codehost.test";
    GameServer server(host);
    // Maps the made-up name to the address where the server really listens.
    m_proxy.forward(host, server.http().host());
    server.serveGame(
        GameServer::game("play stay\n", { { ".gitmodules", server.gitmodules("addons/dialogue", "owner/dialogue") } }));
    server.serveAddon("owner/dialogue", { { "plugin.cfg", "[plugin]\n" } });
    server.serveEngine();
    AppModel model(m_desktop, server.codeHost());

    QVERIFY(PlayRun::untilTheGameStarts(model));
    const auto through = [&host](const QString& path) { return "GET http://" + host + path + " HTTP/1.1"; };
    QCOMPARE(m_proxy.requestLines(),
             (QStringList { through(GameServer::gamePath), through(GameServer::addonPath("owner/dialogue")),
                            through(GameServer::checksumListPath()), through(GameServer::engineArchivePath()) }));
    QCOMPARE(TestFiles::contentOf(TestFiles::engineProgram(EngineSpec(GameServer::release))),
             TestFiles::contentOf(TARVEL_STANDIN));
}

TARVEL_TEST_MAIN(TestAppModelProxy)
#include "tst_AppModelProxy.moc"

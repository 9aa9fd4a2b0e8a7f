/*
 * Runs real shell commands through ManagedProcess and checks what comes back: output through the
 * callback, as single lines or as a LineBatch, and the exit status or signal number from run.
 * Tests that need just the result go through runShell and runToEnd, which gather everything in an
 * Outcome. Tests that call terminate, look at batches or destroy the process early build it
 * themselves. Settle::wait takes a started run to its end, and short sleeps in the scripts
 * separate writes that must arrive apart.
 */
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "processes/ManagedProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A finished run has a status and an empty error; a program that could not be started has an error
// and no status. For a child ended by a signal the status is the signal's number, such as 15 for
// SIGTERM.
struct Outcome
{
    std::optional<int> status;
    QString error;
    QStringList lines;
};

// `prepare` is called before run, while the child does not exist yet, so that what it sets, such
// as an environment variable, can still reach the child.
Outcome runToEnd(const QString& program, const QStringList& arguments,
                 const std::function<void(ManagedProcess&)>& prepare = {})
{
    QStringList lines;
    ManagedProcess process(program, arguments, [&lines](const QString& line) { lines.append(line); });
    if (prepare)
        prepare(process);
    const Settle::Outcome<int> outcome = Settle::wait(process.run());
    return { outcome.value, outcome.error, lines };
}

Outcome runShell(const QString& script)
{
    return runToEnd("sh", { "-c", script });
}

// A shell command that prints `count` letters `a` with no line feed.
QString letters(int count)
{
    // The doubled backslash leaves `\0` for tr, which turns each zero byte into an `a`. As no line
    // feed follows, a script that needs one must print it itself.
    return QString("head -c %1 /dev/zero | tr '\\0' a").arg(count);
}

// A line of `kept` letters `a` that was cut.
QString cutLine(int kept)
{
    return QString(kept, 'a') + " …";
}

} // namespace

class TestManagedProcess : public QObject
{
    Q_OBJECT
private slots:
    void splitsMergedOutputIntoLines_data();
    void splitsMergedOutputIntoLines();
    void deliversAFloodExactlyAndInOrder();
    void aReadIsHandedOnAsOneBatchOfWholeLines();
    void aLineThatNeverEndsArrivesCut();
    void unstartableProgramThrowsWithoutLines_data();
    void unstartableProgramThrowsWithoutLines();
    void terminateEndsARunningChild();
    void terminateWhileStartingEndsTheChild();
    void terminateDoesNothingWhenNotRunning();
    void addedVariablesJoinTheInheritedEnvironment();
    void childInheritsStandardInput();
    void destroyingWhileRunningTerminatesInsteadOfKilling();
};

void TestManagedProcess::splitsMergedOutputIntoLines_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");
    QTest::newRow("last line without line feed") << R"(printf 'a\nb')" << QStringList { "a", "b" } << 0;
    QTest::newRow("empty line between line feeds") << R"(printf 'a\n\nb\n')" << QStringList { "a", "", "b" } << 0;
    QTest::newRow("carriage return kept") << R"(printf 'a\r\nb\r\n')" << QStringList { "a\r", "b\r" } << 0;
    QTest::newRow("ill-formed byte replaced")
        << R"(printf 'x\377y\n')" << QStringList { QString("x") + QChar(0xFFFD) + "y" } << 0;
    // The three bytes begin a four-byte character that the line feed cuts off. Each becomes a
    // replacement character of its own, and the line feed must still end the line.
    QTest::newRow("truncated character before the line feed")
        << R"(printf 'a\360\237\230\nb\n')" << QStringList { "a" + QString(3, QChar(0xFFFD)), "b" } << 0;
    QTest::newRow("byte-order mark kept")
        << R"(printf '\357\273\277x\n')" << QStringList { QChar(0xFEFF) + QString("x") } << 0;
    QTest::newRow("standard error merged in order") << R"(printf 'out\n'; printf 'err\n' >&2; printf 'out again\n')"
                                                    << QStringList { "out", "err", "out again" } << 0;
    QTest::newRow("character split across two writes")
        << R"(printf 'gr\303'; sleep 0.3; printf '\274n\n')" << QStringList { QString::fromUtf8("grün") } << 0;
    QTest::newRow("line split across two writes")
        << R"(printf 'hal'; sleep 0.3; printf 'f\nrest')" << QStringList { "half", "rest" } << 0;
    QTest::newRow("no output, exit 3") << "exit 3" << QStringList() << 3;
    QTest::newRow("output then exit 7") << R"(printf 'x\n'; exit 7)" << QStringList { "x" } << 7;
    QTest::newRow("unterminated rest before a failure")
        << R"(printf 'partial'; exit 2)" << QStringList { "partial" } << 2;
    QTest::newRow("ended by the terminate signal") << "kill -TERM $$" << QStringList() << 15;
    QTest::newRow("ended by the kill signal") << R"(printf 'before\n'; kill -KILL $$)" << QStringList { "before" } << 9;
    // A cut line ends with the mark and is at most 16 KiB long, the mark's four bytes included.
    QTest::newRow("line of 16 KiB kept whole")
        << letters(16384) + "; printf '\\n'" << QStringList { QString(16384, 'a') } << 0;
    // The limit counts bytes here: 16380 letters, a space and the three bytes of the ellipsis make
    // 16384. The rest of the long line must not turn up as a line of its own before `next`.
    QTest::newRow("one byte longer is cut, its rest dropped")
        << letters(16385) + "; printf '\\nnext\\n'" << QStringList { cutLine(16380), "next" } << 0;
    // The two bytes of `é` are the 16380th and 16381st, and a cut line has room for 16380 bytes
    // before its mark. The cut would fall inside the character, so it moves back to 16379.
    QTest::newRow("cut before a character, never inside it")
        << letters(16379) + "; printf '\\303\\251'; " + letters(10) + "; printf '\\n'" << QStringList { cutLine(16379) }
        << 0;
    QTest::newRow("long unterminated rest at the end") << letters(50000) << QStringList { cutLine(16380) } << 0;
    QTest::newRow("a 100 MB line") << letters(100000000) + "; printf '\\nafter\\n'"
                                   << QStringList { cutLine(16380), "after" } << 0;
}

void TestManagedProcess::splitsMergedOutputIntoLines()
{
    QFETCH(QString, script);
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    const Outcome outcome = runShell(script);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.lines, lines);
    QCOMPARE(outcome.status, status);
}

void TestManagedProcess::deliversAFloodExactlyAndInOrder()
{
    const int count = 1000000;
    // seq prints 999999 lines and printf adds the last number without a line feed, so the
    // unterminated rest has to make the count complete.
    const Outcome outcome = runShell(QString("seq %1; printf %2").arg(count - 1).arg(count));
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.lines.size(), count);
    for (int i = 0; i < count; ++i) {
        // Comparing first means QCOMPARE runs only for a mismatch, where it reports both texts,
        // and not a million times.
        if (outcome.lines.at(i) != QString::number(i + 1))
            QCOMPARE(outcome.lines.at(i), QString::number(i + 1));
    }
}

void TestManagedProcess::aReadIsHandedOnAsOneBatchOfWholeLines()
{
    const int count = 200000;
    QList<LineBatch> batches;
    ManagedProcess process("sh", { "-c", QString("seq %1; printf 'hal'; sleep 0.3; printf 'f\\n'").arg(count) },
                           [&batches](const LineBatch& batch) { batches.append(batch); });
    QCOMPARE(Settle::wait(process.run()).value, 0);
    QStringList lines;
    for (const LineBatch& batch : batches) {
        // `hal` is written without its line feed, so it must be held back until `f` completes the
        // line; no batch may end in the middle of one.
        QVERIFY(batch.bytes().endsWith('\n'));
        batch.forEachLine([&lines](QByteArrayView line) { lines.append(LineBatch::decoded(line)); });
    }
    QCOMPARE(lines.size(), count + 1);
    QCOMPARE(lines.last(), "half");
    for (int i = 0; i < count; ++i) {
        if (lines.at(i) != QString::number(i + 1))
            QCOMPARE(lines.at(i), QString::number(i + 1));
    }
    // The pipe holds at most a megabyte: a read brings thousands of lines, never one at a time.
    QVERIFY2(batches.size() < count / 100, qPrintable(QString::number(batches.size())));
}

// The child prints on after the first 16 KiB of its line: the cut line is handed out without waiting for the end.
void TestManagedProcess::aLineThatNeverEndsArrivesCut()
{
    QStringList lines;
    // The callback refers to `process` while it is still being constructed. That works because the
    // callback is used only after run has started. What the child prints after the cut must not
    // produce a second line.
    ManagedProcess process("sh", { "-c", letters(100000000) + "; exec sleep 30" }, [&](const QString& line) {
        lines.append(line);
        process.terminate();
    });
    QCOMPARE(Settle::wait(process.run()).value, 15);
    QCOMPARE(lines, QStringList { cutLine(16380) });
}

void TestManagedProcess::unstartableProgramThrowsWithoutLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writeFile");
    QTest::newRow("missing program") << "nothing-here" << false;
    QTest::newRow("file without execute permission") << "not-executable" << true;
}

void TestManagedProcess::unstartableProgramThrowsWithoutLines()
{
    QFETCH(QString, name);
    QFETCH(bool, writeFile);
    QTemporaryDir folder;
    const QString program = folder.filePath(name);
    // If this file were run after all, its output `ran` would show up in the lines, which have to
    // stay empty.
    if (writeFile)
        TestFiles::write(program, "#!/bin/sh\necho ran\n");
    const Outcome outcome = runToEnd(program, { "x" });
    QVERIFY2(!outcome.error.isEmpty(), "a platform error with its description");
    QCOMPARE(outcome.status, std::nullopt);
    QCOMPARE(outcome.lines, QStringList());
}

void TestManagedProcess::terminateEndsARunningChild()
{
    QStringList lines;
    // With exec, sleep takes the place of the shell, so the signal reaches the process that is
    // really waiting. Terminating only after `ready` makes sure the child is running.
    ManagedProcess process("sh", { "-c", "echo ready; exec sleep 30" }, [&](const QString& line) {
        lines.append(line);
        process.terminate();
    });
    QCOMPARE(Settle::wait(process.run()).value, 15);
    QCOMPARE(lines, QStringList { "ready" });
    QVERIFY(!process.isRunning());
}

void TestManagedProcess::terminateWhileStartingEndsTheChild()
{
    ManagedProcess process("sh", { "-c", "sleep 3" }, [](const QString&) {});
    auto run = process.run();
    // No event loop has run since the start, so the request comes at the earliest moment. It must
    // not be lost: the child would then end by itself after three seconds with status 0 instead of
    // 15.
    process.terminate();
    QCOMPARE(Settle::wait(std::move(run)).value, 15);
}

void TestManagedProcess::terminateDoesNothingWhenNotRunning()
{
    ManagedProcess process("sh", { "-c", "exit 4" }, [](const QString&) {});
    // A request made before the start must not be remembered, or the run would end with 15 instead
    // of 4. The one after the end must have no effect either.
    process.terminate();
    const Settle::Outcome<int> outcome = Settle::wait(process.run());
    process.terminate();
    QCOMPARE(outcome.value, 4);
}

void TestManagedProcess::addedVariablesJoinTheInheritedEnvironment()
{
    // HOME is not set by the test, so seeing its value shows that the added variable joins the
    // inherited ones and does not replace them.
    const Outcome outcome = runToEnd("sh", { "-c", R"(printf '%s|%s\n' "$TARVEL_ADDED" "$HOME")" },
                                     [](ManagedProcess& process) { process.addEnvironment("TARVEL_ADDED", "yes"); });
    QCOMPARE(outcome.lines, QStringList { "yes|" + qEnvironmentVariable("HOME") });
}

void TestManagedProcess::childInheritsStandardInput()
{
    const QString ours = QFile::symLinkTarget("/proc/self/fd/0");
    if (ours.isEmpty())
        QSKIP("needs /proc to compare standard input");
    // `$$` is the process number of the shell, so the link read is the one for the shell's own
    // standard input.
    const Outcome outcome = runShell("readlink /proc/$$/fd/0");
    QCOMPARE(outcome.lines, QStringList { ours });
}

void TestManagedProcess::destroyingWhileRunningTerminatesInsteadOfKilling()
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("terminated");
    // A trap runs only for a signal that can be caught: SIGTERM, not SIGKILL. Like a game saving as it ends, the child
    // still writes to its output, which must be read on.
    const QString script = R"(trap 'kill $!; echo saving; echo term > "$1"; exit 0' TERM; echo ready; sleep 30 & wait)";
    bool ready = false;
    auto process = std::make_unique<ManagedProcess>("sh", QStringList { "-c", script, "sh", marker },
                                                    [&ready](const QString& line) { ready = line == "ready"; });
    // A run whose process is destroyed never resumes; its frame is kept reachable on purpose.
    static auto* abandoned = new std::vector<QCoro::Task<int>>;
    abandoned->push_back(process->run());
    // The trap is set before `ready` is printed. Destroying the process any earlier could end the
    // shell without the trap, and the marker would never be written.
    QTRY_VERIFY(ready);
    process.reset();
    QTRY_VERIFY(QFile::exists(marker));
    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "term\n");
}

TARVEL_TEST_MAIN(TestManagedProcess)
#include "tst_ManagedProcess.moc"

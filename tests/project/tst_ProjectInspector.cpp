/*
 * Runs ProjectInspector on folders built on disk and compares what it reports. One group of tests
 * covers inspect, which gathers a ProjectInfo from project.godot, .gitmodules, the licence, the
 * readme and the addons folder; the other covers findProject, which searches a tree for a project.
 * Table rows name entries in a short notation that make() turns into files, folders, links and
 * special files below a temporary folder. Expected values of inspect mostly start from defaults()
 * and change only the fields a row is about, so an unexpected change in another field fails as
 * well.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "project/ProjectInspector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(ProjectInfo)
Q_DECLARE_METATYPE(std::optional<QString>)

char* toString(const ProjectInfo& info)
{
    return qstrdup(info.toJson().constData());
}

// When two submodule lists differ, QCOMPARE prints the first differing pair through this function.
char* toString(const Submodule& submodule)
{
    return QTest::toString(submodule.path + " <- " + submodule.url);
}

namespace {

// Every name the inspector reads inside a project folder.
const QStringList inspectedNames = { "project.godot", ".gitmodules", "LICENSE", "LICENSE.md", "LICENSE.txt",
                                     "COPYING",       "README.md",   "README",  "readme.md",  "addons" };

// Ends the whole program when the setup fails, so that no test runs on a half-made folder and
// passes by accident.
void require(bool made, const QString& path)
{
    if (!made)
        qFatal("cannot make the test entry %s", qPrintable(path));
}

// The target is stored as given: a relative one is resolved from the folder of the link, not from
// the working directory. It need not exist, which the dangling links and loops rely on.
void link(const QString& target, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    require(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0, path);
}

// Makes the special entries of the notation. `label` is the entry's path as written in the table;
// the kinds locked and link store it as content, so a test can tell which file was read.
void makeOfKind(const QString& path, const QString& label, const QString& kind)
{
    QDir().mkpath(QFileInfo(path).path());
    if (kind == "fifo") {
        // Opening a FIFO for reading waits for a writer. Code that opens one without looking at
        // its type hangs the test.
        require(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0, path);
    } else if (kind == "loop") {
        // The link names itself, so following it never reaches a file and opening it fails.
        link(QFileInfo(path).fileName(), path);
    } else if (kind == "device") {
        // Reading /dev/zero has no end, so a reader must find out that this is no regular file
        // before it starts.
        link("/dev/zero", path);
    } else if (kind == "invalid") {
        // The byte C3 announces a second byte that 28 cannot be. The first line is good text on
        // purpose: it must not be used when a later line is broken.
        TestFiles::write(path, "Licence\n\xC3\x28 is not UTF-8");
    } else if (kind == "locked") {
        TestFiles::write(path, label.toUtf8());
        // The permissions go last, since the content could not be written after that.
        require(QFile::setPermissions(path, {}), path);
    } else if (kind == "link") {
        // For "game/LICENSE.txt" the text goes to LICENSE.txt.target beside it, and the link
        // points there. Reading through the link gives "game/LICENSE.txt".
        TestFiles::write(path + ".target", label.toUtf8());
        link(QFileInfo(path).fileName() + ".target", path);
    } else {
        // An unknown kind stops the run, so a typing error in a table cannot turn into an ordinary
        // file.
        require(false, path + ":" + kind);
    }
}

// Makes one entry below `base`: "a/b" is a file holding `content` (by default its own path), "a/b/" a folder,
// "a/b -> t" a symbolic link to t, and "a/b:kind" a fifo, a loop (a link to itself), a device (a link to
// /dev/zero), invalid (not UTF-8), locked (a file without permissions) or link (a link to a file holding "a/b").
void make(const QString& base, const QString& entry, const QByteArray& content = {})
{
    // The order of these tests decides: an entry with an arrow is a link even if it also holds a
    // colon or ends in a slash.
    if (entry.contains(" -> ")) {
        link(entry.section(" -> ", 1), base + '/' + entry.section(" -> ", 0, 0));
    } else if (entry.endsWith('/')) {
        require(QDir().mkpath(base + '/' + entry), entry);
    } else if (entry.contains(':')) {
        makeOfKind(base + '/' + entry.section(':', 0, 0), entry.section(':', 0, 0), entry.section(':', 1));
    } else {
        // Only plain files use `content`. Null, the default argument, means that the file holds
        // its own path; content that is empty but not null makes an empty file.
        TestFiles::write(base + '/' + entry, content.isNull() ? entry.toUtf8() : content);
    }
}

void make(const QString& base, const QStringList& entries)
{
    for (const QString& entry : entries)
        make(base, entry);
}

void makeEmptyFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        TestFiles::write(folder + u"/f%1"_s.arg(i));
}

// What the inspector gives for a folder without any of its files.
ProjectInfo defaults(const QString& repoRoot = {})
{
    // Relies on the constructor of ProjectInfo for the fallback values. emptyFolderGivesDefaults
    // compares most of them with literals, so a wrong default is not hidden by being used on both
    // sides.
    ProjectInfo info;
    info.godotVersion.reset();
    info.repoRoot = repoRoot;
    return info;
}

// Leaves repoRoot empty, because the temporary folder does not exist yet while a table is built;
// compareInspectionOfOneFile fills it in.
ProjectInfo expect(const std::function<void(ProjectInfo&)>& change)
{
    ProjectInfo info = defaults();
    change(info);
    return info;
}

QByteArray numberedItems(int count)
{
    QByteArray items;
    for (int i = 1; i <= count; ++i)
        items += "- Key " + QByteArray::number(i) + "\n";
    return items;
}

ProjectInfo inspectWith(const QString& projectDir, const QString& name, const QByteArray& content)
{
    TestFiles::write(projectDir + '/' + name, content);
    return ProjectInspector::inspect(projectDir);
}

// Runs one row of a table with the columns "content" and "expected": `name` alone holds the content.
void compareInspectionOfOneFile(const QString& name)
{
    // QFETCH looks the columns up by these variable names in the row now running, so it works in a
    // helper too. It makes copies, which may be changed.
    QFETCH(QByteArray, content);
    QFETCH(ProjectInfo, expected);
    QTemporaryDir dir;
    // Without a .gitmodules file the project folder itself is the repository root.
    expected.repoRoot = dir.path();
    // A failing QCOMPARE returns from this helper only, not from the test that called it, so the
    // call must stay the last step there.
    QCOMPARE(inspectWith(dir.path(), name, content), expected);
}

} // namespace

class TestProjectInspector : public QObject
{
    Q_OBJECT

private slots:
    void projectFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ProjectInfo>("expected");
        const auto version = [](qint64 number) { return expect([=](ProjectInfo& i) { i.configVersion = number; }); };
        QTest::newRow("version 4, no tag") << "config_version=4\nconfig/features=PackedStringArray()"_ba << version(4);
        // The default is 5, which tells two outcomes apart: 0 means that the key matched but its
        // value is no number, 5 that no line matched or the whole file was refused. A blank after
        // the equals sign already spoils the number.
        QTest::newRow("version empty") << "config_version="_ba << version(0);
        QTest::newRow("version after a blank") << "config_version= 5"_ba << version(0);
        QTest::newRow("version in letters") << "config_version=five"_ba << version(0);
        QTest::newRow("version with trailing text") << "config_version=5x"_ba << version(0);
        QTest::newRow("version negative") << "config_version=-3"_ba << version(-3);
        QTest::newRow("version with plus") << "config_version=+7"_ba << version(7);
        QTest::newRow("version sign only") << "config_version=-"_ba << version(0);
        // The two limits of a signed 64-bit integer are kept as they are. One more than the
        // largest gives 0; it neither wraps round nor stops at the limit.
        QTest::newRow("version largest") << "config_version=9223372036854775807"_ba << version(INT64_MAX);
        QTest::newRow("version smallest") << "config_version=-9223372036854775808"_ba << version(INT64_MIN);
        QTest::newRow("version too large") << "config_version=9223372036854775808"_ba << version(0);
        // These characters count as digits in Unicode, but only ASCII digits make a number here.
        QTest::newRow("version in Arabic digits") << "config_version=\u0665"_ba << version(0);
        QTest::newRow("version in fullwidth digits") << "config_version=\uFF15"_ba << version(0);
        // Blanks are trimmed at both ends of a line, no-break and ideographic spaces included, but
        // not around the equals sign: in the next row "config_version =3" is no match.
        QTest::newRow("tab and space separators trimmed") << "\t\u00A0config_version=3 \u3000"_ba << version(3);
        QTest::newRow("key case-sensitive") << "Config_Version=3\nconfig_version =3"_ba << version(5);
        // Section headers have no effect, so the same key in another section replaces the earlier
        // value.
        QTest::newRow("sections ignored, later wins")
            << "[a]\nconfig_version=3\n[b]\nconfig_version=4"_ba << version(4);
        // The literal is split because the c of "config" would be read as one more hex digit of
        // the escape before it.
        QTest::newRow("byte-order mark dropped") << "\xEF\xBB\xBF"
                                                    "config_version=4"_ba
                                                 << version(4);
        // In this row and those for the Unicode separators, the text behind the break would spoil
        // the number if the line went on: "4\v2" as one value would give 0 instead of 4.
        QTest::newRow("vertical tab breaks the line") << "config_version=4\v2"_ba << version(4);
        QTest::newRow("CR only") << "config_version=3\rconfig_version=4"_ba << version(4);
        QTest::newRow("next line") << "config_version=4\u0085config/name"_ba << version(4);
        QTest::newRow("line separator") << "config_version=4\u2028config/name"_ba << version(4);
        QTest::newRow("paragraph separator") << "config_version=4\u2029config/name"_ba << version(4);
        // The first line is valid, yet 5 is expected: a single bad sequence makes the whole file
        // count as missing. The following rows do the same with a sequence cut short, an encoded
        // surrogate and an overlong form, which a lenient decoder might let through.
        QTest::newRow("not UTF-8") << "config_version=4\n\xFF"_ba << version(5);
        QTest::newRow("cut off UTF-8 sequence") << "config_version=4\n\xE2\x82"_ba << version(5);
        QTest::newRow("encoded surrogate") << "config_version=4\n\xED\xA0\x80"_ba << version(5);
        QTest::newRow("overlong encoding") << "config_version=4\n\xC0\xAF"_ba << version(5);

        const auto named = [](const QString& name) { return expect([=](ProjectInfo& i) { i.name = name; }); };
        QTest::newRow("name") << "config/name=\"Tarvel Nights\""_ba << named("Tarvel Nights");
        QTest::newRow("later quoted name wins") << "config/name=\"A\"\nconfig/name=\"B\""_ba << named("B");
        // A value without quotes leaves the earlier name alone, and so does a quote that is never
        // closed. An empty pair of quotes, however, replaces the name with empty text.
        QTest::newRow("name without quotes kept") << "config/name=\"A\"\nconfig/name=B"_ba << named("A");
        QTest::newRow("unterminated name") << "config/name=\"A"_ba << named("Tarvel");
        QTest::newRow("empty name") << "config/name=\"\""_ba << named("");
        QTest::newRow("first of several") << "config/name=\"A\" + \"B\""_ba << named("A");
        // In the file this reads config/name="A\"B". The value ends at the second quote, so the
        // backslash stays and the name is A\.
        QTest::newRow("backslash escapes nothing") << "config/name=\"A\\\"B\""_ba << named("A\\");
        // The _ba and _s literals keep their full length, so the bytes after a NUL reach the file
        // and the expected name.
        QTest::newRow("NUL bytes are text") << "config/name=\"A\0B\"\n\0"_ba << named(u"A\0B"_s);
        QTest::newRow("name in CR LF file")
            << "config_version=4\r\nconfig/name=\"Win\"\r\n"_ba << expect([](ProjectInfo& i) {
                   i.configVersion = 4;
                   i.name = "Win";
               });

        QTest::newRow("main scene") << "run/main_scene=\"res://main.tscn\""_ba
                                    << expect([](ProjectInfo& i) { i.mainScene = "res://main.tscn"; });
        // The main scene differs from the name here: a later value without quotes clears it.
        QTest::newRow("main scene reset") << "run/main_scene=\"res://a.tscn\"\nrun/main_scene=uid://x"_ba << defaults();
        QTest::newRow("other keys ignored") << "config/description=\"x\"\nconfig/icon=\"res://i.svg\""_ba << defaults();
    }

    void projectFile() { compareInspectionOfOneFile("project.godot"); }

    void features_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<bool>("csharp");
        // No version is written as a typed empty optional because the type streamed into a row
        // must match its column.
        const std::optional<QString> none;
        QTest::newRow("version, C# and more")
            << "config/features=PackedStringArray(\"4.3\", \"C#\", \"Forward Plus\")"_ba
            << QStringList { "4.3", "C#", "Forward Plus" } << std::optional<QString>("4.3") << true;
        QTest::newRow("three parts") << "config/features=[\"4.2.1\"]"_ba << QStringList { "4.2.1" }
                                     << std::optional<QString>("4.2.1") << false;
        // Tags are tried in order: "Mobile" is no version, "4.2" is the first that is, and "4.3"
        // no longer counts.
        QTest::newRow("first version tag")
            << "config/features=[\"Mobile\", \"4.2\", \"4.3\"]"_ba << QStringList { "Mobile", "4.2", "4.3" }
            << std::optional<QString>("4.2") << false;
        // A version has two or three groups of ASCII digits with single dots between them and
        // nothing around them. In the rows down to the non-ASCII digits the tag stays in the list
        // unchanged but yields no version.
        QTest::newRow("stable suffix") << "config/features=[\"4.3-stable\"]"_ba << QStringList { "4.3-stable" } << none
                                       << false;
        QTest::newRow("letter before") << "config/features=[\"v4.3\"]"_ba << QStringList { "v4.3" } << none << false;
        QTest::newRow("one number") << "config/features=[\"4\"]"_ba << QStringList { "4" } << none << false;
        QTest::newRow("four parts") << "config/features=[\"4.3.1.2\"]"_ba << QStringList { "4.3.1.2" } << none << false;
        QTest::newRow("empty part") << "config/features=[\"4..3\"]"_ba << QStringList { "4..3" } << none << false;
        QTest::newRow("blank inside the quotes")
            << "config/features=[\"4.3 \"]"_ba << QStringList { "4.3 " } << none << false;
        QTest::newRow("non-ASCII digits")
            << "config/features=[\"\u0664.\u0663\"]"_ba << QStringList { u"\u0664.\u0663"_s } << none << false;
        // Neither a lower-case c nor a trailing blank is forgiven, though both tags are kept.
        QTest::newRow("C# compared exactly")
            << "config/features=[\"c#\", \"C# \"]"_ba << QStringList { "c#", "C# " } << none << false;
        QTest::newRow("no quotes") << "config/features=PackedStringArray()"_ba << QStringList {} << none << false;
        // The later line replaces everything drawn from the earlier one: with the list, the
        // version 4.3 and the C# flag go too.
        QTest::newRow("later line replaces") << "config/features=[\"4.3\", \"C#\"]\nconfig/features=[\"Mobile\"]"_ba
                                             << QStringList { "Mobile" } << none << false;
    }

    void features()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, features);
        QFETCH(std::optional<QString>, version);
        QFETCH(bool, csharp);
        QTemporaryDir dir;
        const ProjectInfo info = inspectWith(dir.path(), "project.godot", line);
        QCOMPARE(info.features, features);
        QCOMPARE(info.godotVersion, version);
        QCOMPARE(info.usesCSharp, csharp);
    }

    void gitmodules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<Submodule>>("submodules");
        // Section headers are not needed: a url line completes an entry with the path seen last.
        QTest::newRow("two entries") << "[submodule \"addons/a\"]\n\tpath = addons/a\n\turl = https://x.org/a.git\n"
                                        "[submodule \"b\"]\n\tpath = addons/b\n\turl = https://x.org/b\n"_ba
                                     << QList<Submodule> { { "addons/a", "https://x.org/a.git" },
                                                           { "addons/b", "https://x.org/b" } };
        // The first url comes before any path, so its entry has an empty one; the second url picks
        // up p1.
        QTest::newRow("url before path") << "url = u1\npath = p1\nurl = u2"_ba
                                         << QList<Submodule> { { "", "u1" }, { "p1", "u2" } };
        // Using a path does not clear it, so a second url gets the same one.
        QTest::newRow("pending path kept")
            << "path = p\nurl = u1\nurl = u2"_ba << QList<Submodule> { { "p", "u1" }, { "p", "u2" } };
        // The line is divided at its first equals sign, and later ones belong to the value.
        QTest::newRow("equals inside the value")
            << "path=p\nurl = https://x.org/?a=b=c"_ba << QList<Submodule> { { "p", "https://x.org/?a=b=c" } };
        // The empty path does not wipe out p, and the url made of blanks adds no entry.
        QTest::newRow("empty value ignored")
            << "path = p\npath =\nurl = u\nurl = \t"_ba << QList<Submodule> { { "p", "u" } };
        // Nothing stands before the first equals sign, so the key is empty and both lines are
        // passed over.
        QTest::newRow("line starting with equals") << "= path = p\n=url\nurl=u"_ba << QList<Submodule> { { "", "u" } };
        QTest::newRow("keys case-sensitive") << "Path = p\nURL = u\nurl = v"_ba << QList<Submodule> { { "", "v" } };
        // Comment lines need no rule of their own: "# url" and "; url" are simply other keys.
        QTest::newRow("other keys and comments")
            << "path = p\nbranch = main\n# url = x\n; url=y\nurl = u"_ba << QList<Submodule> { { "p", "u" } };
        QTest::newRow("no-break spaces trimmed")
            << "\u00A0path\u00A0=\u2003p q\u00A0\nurl=u"_ba << QList<Submodule> { { "p q", "u" } };
        QTest::newRow("CR only") << "path = p\rurl = u\r"_ba << QList<Submodule> { { "p", "u" } };
        QTest::newRow("not UTF-8") << "path = p\nurl = u\xFF"_ba << QList<Submodule> {};
    }

    void gitmodules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<Submodule>, submodules);
        QTemporaryDir dir;
        QCOMPARE(inspectWith(dir.path(), ".gitmodules", content).submodules, submodules);
    }

    void repositoryRoot_data()
    {
        // `root` is given relative to the temporary folder, so "." is the parent of the project.
        // `urls` shows which of the two files was read.
        QTest::addColumn<QString>("projectEntry");
        QTest::addColumn<bool>("inParent");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("neither") << "" << false << "game" << QStringList {};
        QTest::newRow("parent only") << "" << true << "." << QStringList { "parent" };
        QTest::newRow("project wins") << "game/.gitmodules" << true << "game" << QStringList { "project" };
        // The entry's existence in the project settles the root, even if it cannot be read: a
        // folder or a FIFO there keeps "game" as root, and the parent's file is not used instead.
        QTest::newRow("folder in project") << "game/.gitmodules/" << true << "game" << QStringList {};
        QTest::newRow("FIFO in project") << "game/.gitmodules:fifo" << true << "game" << QStringList {};
        // A link without a target counts as absent, so the search goes on to the parent.
        QTest::newRow("dangling link in project")
            << "game/.gitmodules -> gone" << true << "." << QStringList { "parent" };
    }

    void repositoryRoot()
    {
        QFETCH(QString, projectEntry);
        QFETCH(bool, inParent);
        QFETCH(QString, root);
        QFETCH(QStringList, urls);
        QTemporaryDir dir;
        make(dir.path(), "game/");
        // The content only matters for the plain file; make() ignores it for the folder, the FIFO
        // and the link.
        if (!projectEntry.isEmpty())
            make(dir.path(), projectEntry, "url = project");
        if (inParent)
            make(dir.path(), ".gitmodules", "url = parent");
        const ProjectInfo info = ProjectInspector::inspect(dir.path() + "/game");
        QCOMPARE(info.repoRoot, QDir::cleanPath(dir.path() + '/' + root));
        QStringList found;
        for (const Submodule& submodule : info.submodules)
            found.append(submodule.url);
        QCOMPARE(found, urls);
    }

    void relativeProjectFolderGivesAbsoluteRoot()
    {
        QTemporaryDir dir;
        make(dir.path(), "game/");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const ProjectInfo info = ProjectInspector::inspect("game");
        // The old working directory is restored before the comparisons, so a failing one cannot
        // leave the following tests in a folder that is about to be removed.
        QVERIFY(QDir::setCurrent(previous));
        // The path of the temporary folder may itself contain links, so both sides are resolved
        // before they are compared.
        QCOMPARE(QFileInfo(info.repoRoot).canonicalFilePath(), QFileInfo(dir.path() + "/game").canonicalFilePath());
        QVERIFY(QFileInfo(info.repoRoot).isAbsolute());
    }

    void licence_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ProjectInfo>("expected");
        const auto licensed = [](const QString& name, const QString& copyright) {
            return expect([=](ProjectInfo& i) {
                i.licenseName = name;
                i.copyright = copyright;
            });
        };
        const QString copyright = ProjectInfo::defaultCopyright();
        QTest::newRow("MIT") << "MIT License\n\nCopyright (c) 2023 Maker\n\nPermission is hereby granted"_ba
                             << licensed("MIT License", "Copyright (c) 2023 Maker");
        // A file of blank lines gives the same result as none at all.
        QTest::newRow("blank lines only") << "\n \t\n\u00A0\r\n"_ba << licensed("MIT License", copyright);
        QTest::newRow("empty") << ""_ba << licensed("MIT License", copyright);
        QTest::newRow("title is the copyright line")
            << "  Copyright 2020 A  \nMore"_ba << licensed("Copyright 2020 A", "Copyright 2020 A");
        QTest::newRow("case kept") << "\n\tGNU GPL v3\nCOPYRIGHT (C) X\ncopyright y"_ba
                                   << licensed("GNU GPL v3", "COPYRIGHT (C) X");
        QTest::newRow("inside a word") << "Licence\nSee the copyrights file"_ba
                                       << licensed("Licence", "See the copyrights file");
        QTest::newRow("no copyright line") << "Apache License\nVersion 2.0"_ba << licensed("Apache License", copyright);
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF"
                                            "Zlib"_ba
                                         << licensed("Zlib", copyright);
    }

    void licence() { compareInspectionOfOneFile("LICENSE"); }

    void readme_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ProjectInfo>("expected");
        const QString tagline = ProjectInfo::defaultTagline();
        // The tagline is the first line of prose. Controls come from list items below a heading
        // that mentions controls.
        const auto described = [](const QString& tagline, const QStringList& controls = {}) {
            return expect([=](ProjectInfo& i) {
                i.tagline = tagline;
                i.controls = controls;
            });
        };
        // Lines starting with a bracket, an exclamation mark, a hash or an angle bracket are
        // passed over. The chosen line is trimmed, and "More." is not joined to it.
        QTest::newRow("badges, heading, HTML, then prose")
            << "[![CI](b.svg)](c)\n![logo](l.png)\n# Tarvel\n<p align=\"center\">\n  A game of ships.  \nMore."_ba
            << described("A game of ships.");
        // Only the start of a line decides. Markup further on is kept as written.
        QTest::newRow("every markup start skipped")
            << "| a |\n- i\n* i\n> q\n```\n`x`\n\nPlain **bold** [x](y) stays"_ba
            << described("Plain **bold** [x](y) stays");
        QTest::newRow("no prose") << "# Title\n- item"_ba << described(tagline);
        QTest::newRow("plus and numbered lines are prose") << "+ plus"_ba << described("+ plus");
        // The accent joins the dash into one visible character, so the line no longer starts with
        // a marker. The next row does the same with a vowel sign that takes up its own space.
        QTest::newRow("marker with a combining mark is prose")
            << "-\u0301 accented"_ba << described(u"-\u0301 accented"_s);
        QTest::newRow("marker with a spacing mark is prose") << "-\u093F sign"_ba << described(u"-\u093F sign"_s);
        // At most eight controls are kept, in file order; items 9 and 10 are dropped.
        QTest::newRow("ten items give eight")
            << "## Controls\n"_ba + numberedItems(10)
            << described(tagline, { "Key 1", "Key 2", "Key 3", "Key 4", "Key 5", "Key 6", "Key 7", "Key 8" });
        // Both fields can come from one section: "Use these:" is the first prose and Fire an item,
        // while Jump lies below the next heading.
        QTest::newRow("section ends at the next heading")
            << "## Controls\nUse these:\n* Fire\n\n## Other\n- Jump"_ba << described("Use these:", { "Fire" });
        // The word may stand anywhere in the heading, and items above that heading are not
        // collected.
        QTest::newRow("heading before leaves the flag off")
            << "# Keys\n- a\n## Game controls\n- b"_ba << described(tagline, { "b" });
        // Only the first controls section counts. The second heading closes it without opening
        // another, so b is left out.
        QTest::newRow("another controls heading ends it")
            << "### CONTROLS\n- a\n## More controls\n- b"_ba << described(tagline, { "a" });
        QTest::newRow("no controls heading") << "# Keys\n- a\n* b"_ba << described(tagline);
        // Indentation does not matter, and blanks round the text are trimmed, but bold marks stay.
        QTest::newRow("nested items and markup")
            << "## Controls\n  - **W** move\n    *  nested \t\n"_ba << described(tagline, { "**W** move", "nested" });
        // An item without text is still an entry, and a no-break space counts as no text.
        QTest::newRow("marker alone is an empty entry")
            << "## Controls\n-\n- \u00A0"_ba << described(tagline, { "", "" });
        // Within the section only dashes and asterisks make items. The numbered line is prose, so
        // it becomes the tagline.
        QTest::newRow("other lines skipped")
            << "## Controls\n1. a\n+ b\n| c |\n> d\n- e"_ba << described("1. a", { "e" });
        QTest::newRow("marker with a combining mark is no item")
            << "## Controls\n*\u0301x\n- y"_ba << described(u"*\u0301x"_s, { "y" });
        QTest::newRow("CR LF") << "## Controls\r\n- a\r\n- b\r\n"_ba << described(tagline, { "a", "b" });
    }

    void readme() { compareInspectionOfOneFile("README.md"); }

    // Each readable file holds its own path; the project is "game" below a repository root.
    void fileChoice_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("licenseName");
        QTest::addColumn<QString>("tagline");
        const QString licence = "MIT License";
        const QString tagline = ProjectInfo::defaultTagline();
        // Names form the outer order and folders the inner one: LICENSE is tried in both folders
        // before LICENSE.md is tried in either.
        QTest::newRow("name order beats folder order")
            << QStringList { "LICENSE.md", "game/LICENSE" } << "game/LICENSE" << tagline;
        QTest::newRow("root before project") << QStringList { "game/LICENSE", "LICENSE" } << "LICENSE" << tagline;
        // A file that cannot be decoded is passed over like a missing one, and the search
        // continues with the next name.
        QTest::newRow("COPYING when LICENSE is not UTF-8")
            << QStringList { "LICENSE:invalid", "COPYING" } << "COPYING" << tagline;
        // Traced in order: a folder, a FIFO, a device and a loop are refused, then LICENSE.txt
        // because its link ends at a FIFO. The link in the project leads to a regular file and is
        // the first to be read.
        QTest::newRow("only regular files or links to them")
            << QStringList { "LICENSE/",  "game/LICENSE:fifo",   "LICENSE.md:device",    "game/LICENSE.md:loop",
                             "pipe:fifo", "LICENSE.txt -> pipe", "game/LICENSE.txt:link" }
            << "game/LICENSE.txt" << tagline;
        // README.md and readme.md must be two different files here, so the test needs a file
        // system that distinguishes case.
        QTest::newRow("README.md first") << QStringList { "readme.md", "game/README", "README.md" } << licence
                                         << "README.md";
        QTest::newRow("project README.md before root README")
            << QStringList { "README", "game/README.md" } << licence << "game/README.md";
        QTest::newRow("lower-case readme.md last")
            << QStringList { "readme.md", "game/README:invalid" } << licence << "readme.md";
        QTest::newRow("nothing readable")
            << QStringList { "README.md/", "README:fifo", "game/readme.md:device", "COPYING:loop", "game/COPYING -> ." }
            << licence << tagline;
    }

    void fileChoice()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, licenseName);
        QFETCH(QString, tagline);
        QTemporaryDir dir;
        // The .gitmodules file makes the folder above "game" the repository root, so both folders
        // are searched. Its content is just its own name and adds no submodule.
        make(dir.path(), QStringList { ".gitmodules", "game/" } + entries);
        const ProjectInfo info = ProjectInspector::inspect(dir.path() + "/game");
        QCOMPARE(info.licenseName, licenseName);
        QCOMPARE(info.tagline, tagline);
    }

    void addons_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("addons");
        // Files count as add-ons as well as folders. Capitals sort before small letters.
        QTest::newRow("sorted, hidden dropped")
            << QStringList { "game/addons/.hidden", "game/addons/zeta/", "game/addons/Alpha/", "game/addons/notes.txt" }
            << QStringList { "Alpha", "notes.txt", "zeta" };
        // Sorting by UTF-16 units would put U+1F600 before U+FF21, since it begins with the unit
        // D83D. By code point it comes last.
        QTest::newRow("code-point order")
            << QStringList { "game/addons/\U0001F600", "game/addons/\uFF21", "game/addons/\u00E9", "game/addons/z" }
            << QStringList { "z", u"\u00E9"_s, u"\uFF21"_s, u"\U0001F600"_s };
        // Entries are listed by name whatever they are, even a link that leads to nothing but
        // itself.
        QTest::newRow("every kind of entry") << QStringList { "game/addons/pipe:fifo", "game/addons/loop:loop",
                                                              "elsewhere/", "game/addons/b -> ../../elsewhere" }
                                             << QStringList { "b", "loop", "pipe" };
        // The root's .gitmodules moves the repository root, but add-ons are still taken from the
        // project folder only.
        QTest::newRow("repository root's folder unused")
            << QStringList { ".gitmodules", "addons/a/" } << QStringList {};
        QTest::newRow("a file") << QStringList { "game/addons" } << QStringList {};
        QTest::newRow("a link loop") << QStringList { "game/addons:loop" } << QStringList {};
    }

    void addons()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, addons);
        QTemporaryDir dir;
        make(dir.path(), QStringList { "game/" } + entries);
        QCOMPARE(ProjectInspector::inspect(dir.path() + "/game").addons, addons);
    }

    void emptyFolderGivesDefaults()
    {
        QTemporaryDir dir;
        const ProjectInfo info = ProjectInspector::inspect(dir.path());
        // Literals are used here instead of defaults(), so that a changed default in ProjectInfo
        // is noticed.
        QCOMPARE(info.name, "Tarvel");
        QCOMPARE(info.configVersion, 5);
        QVERIFY(info.features.isEmpty());
        QCOMPARE(info.godotVersion, std::nullopt);
        QVERIFY(!info.usesCSharp);
        QCOMPARE(info.mainScene, "");
        QCOMPARE(info.licenseName, "MIT License");
        QCOMPARE(info.copyright, ProjectInfo::defaultCopyright());
        QCOMPARE(info.tagline, "Open source real-time strategy game made with Godot 4.");
        QVERIFY(info.controls.isEmpty());
        QVERIFY(info.submodules.isEmpty());
        QVERIFY(info.addons.isEmpty());
        QCOMPARE(info.repoRoot, dir.path());
    }

    // Every file the inspector reads is replaced by something that must read as missing.
    void unreadableEntriesGiveDefaults_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("folders") << "/";
        QTest::newRow("FIFOs") << ":fifo";
        QTest::newRow("link loops") << ":loop";
        QTest::newRow("links to a device") << ":device";
        // The links lie in "game", so this leads to the folder beside it. That folder has to stay
        // empty, or its entries would show up as add-ons.
        QTest::newRow("links to a folder") << " -> ../elsewhere";
        QTest::newRow("not UTF-8") << ":invalid";
        QTest::newRow("no permission") << ":locked";
    }

    void unreadableEntriesGiveDefaults()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        make(dir.path(), "elsewhere/");
        // The suffix turns every name into an entry of the same kind, so no readable file is left
        // to fall back on.
        for (const QString& name : inspectedNames)
            make(dir.path(), "game/" + name + suffix);
        // Some users, such as root, can read files without permission bits. The locked files would
        // then be read and the defaults could not be expected.
        if (suffix == ":locked" && QFile(dir.path() + "/game/project.godot").open(QIODevice::ReadOnly))
            QSKIP("this user reads files regardless of their permissions");
        const QString game = dir.path() + "/game";
        QCOMPARE(ProjectInspector::inspect(game), defaults(game));
    }

    void tenMegabyteLines()
    {
        // Ten million bytes without a line break: the values must come back whole, not cut at some
        // buffer size.
        const QByteArray run(10'000'000, 'x');
        QTemporaryDir dir;
        make(dir.path(), "project.godot", "config/name=\"" + run + "\"");
        make(dir.path(), ".gitmodules", "url = " + run);
        make(dir.path(), "README.md", run);
        make(dir.path(), "LICENSE", "Copyright " + run);
        const ProjectInfo info = ProjectInspector::inspect(dir.path());
        QCOMPARE(info.name, QString::fromLatin1(run));
        // The extra parentheses are needed because the preprocessor would take the commas inside
        // the braces as separators between macro arguments.
        QCOMPARE(info.submodules, (QList<Submodule> { { "", QString::fromLatin1(run) } }));
        QCOMPARE(info.tagline, QString::fromLatin1(run));
        QCOMPARE(info.licenseName, QString::fromLatin1("Copyright " + run));
        QCOMPARE(info.copyright, info.licenseName);
    }

    void millionsOfCarriageReturns()
    {
        // With a million breaks around each line, a splitter that copied the rest of the text at
        // every break would take far too long. Both the time and the values matter.
        const QByteArray breaks(1'000'000, '\r');
        QTemporaryDir dir;
        make(dir.path(), "project.godot", breaks + "config_version=4" + breaks);
        make(dir.path(), ".gitmodules", breaks + "path = p" + breaks + "url = u" + breaks);
        make(dir.path(), "README.md", breaks + "Prose" + breaks + "# Controls" + breaks + "- Jump" + breaks);
        make(dir.path(), "LICENSE", breaks + "Zlib" + breaks + "Copyright Z" + breaks);
        ProjectInfo expected = defaults(dir.path());
        expected.configVersion = 4;
        expected.submodules = { { "p", "u" } };
        expected.tagline = "Prose";
        expected.controls = { "Jump" };
        expected.licenseName = "Zlib";
        expected.copyright = "Copyright Z";
        QCOMPARE(ProjectInspector::inspect(dir.path()), expected);
    }

    void arbitraryBytes()
    {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        QTemporaryDir dir;
        for (const QString& name : inspectedNames) {
            QList<quint32> words(250'000);
            random.fillRange(words.data(), words.size());
            // QByteArray copies the bytes, so `words` may end with this round. 250,000 words of
            // four bytes make a file of one million bytes.
            make(dir.path(), name, QByteArray(reinterpret_cast<const char*>(words.constData()), words.size() * 4));
        }
        // A million random bytes are practically certain not to be valid UTF-8, so each file reads
        // as missing. "addons" is a file here and lists nothing.
        QCOMPARE(ProjectInspector::inspect(dir.path()), defaults(dir.path()));
    }

    // The walk starts in "tree"; entries are made relative to it.
    void findProject_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<std::optional<QString>>("found");
        const std::optional<QString> nothing;
        // The starting folder counts as depth 1, and "." stands for it.
        QTest::newRow("depth 1") << QStringList { "project.godot" } << std::optional<QString>(".");
        QTest::newRow("depth 1 beats depth 2")
            << QStringList { "a/project.godot", "project.godot", "z/project.godot" } << std::optional<QString>(".");
        // The project in b lies at depth 2, the others at depths 3 and 4. A walk that followed a
        // to its end first would wrongly return a/b/c.
        QTest::newRow("shallowest wins") << QStringList { "a/b/c/project.godot", "b/project.godot",
                                                          "c/d/project.godot" }
                                         << std::optional<QString>("b");
        // Four folders below the start make depth 5, the last one searched; the next row lies one
        // level too deep.
        QTest::newRow("depth 5") << QStringList { "a/b/c/d/project.godot" } << std::optional<QString>("a/b/c/d");
        QTest::newRow("depth 6 only") << QStringList { "a/b/c/d/e/project.godot" } << nothing;
        QTest::newRow("depth 6 beside depth 5")
            << QStringList { "a/b/c/d/e/project.godot", "z/y/x/w/project.godot" } << std::optional<QString>("z/y/x/w");
        QTest::newRow("hidden folders") << QStringList { ".git/project.godot", "a/.cache/project.godot" } << nothing;
        QTest::newRow("similar names") << QStringList { ".project.godot", "project.godot.bak", "Project.godot" }
                                       << nothing;
        // Links to folders are not followed, but in the next row a project.godot that is itself a
        // link to a file does count.
        QTest::newRow("linked folder not entered")
            << QStringList { "../outside/project.godot", "a -> ../outside" } << nothing;
        QTest::newRow("link to a file") << QStringList { "../outside/project.godot",
                                                         "a/project.godot -> ../../outside/project.godot" }
                                        << std::optional<QString>("a");
        // Following any of these links would lead the walk round in circles, yet the real project
        // next to them must be found.
        QTest::newRow("link loops") << QStringList { "loop -> .", "a/up -> ..", "self:loop", "a/b/project.godot" }
                                    << std::optional<QString>("a/b");
        // The search goes by the name of the entry: a FIFO is enough, though inspect would not
        // read it.
        QTest::newRow("FIFO named project.godot")
            << QStringList { "a/project.godot:fifo" } << std::optional<QString>("a");
    }

    void findProject()
    {
        QFETCH(QStringList, entries);
        QFETCH(std::optional<QString>, found);
        QTemporaryDir dir;
        const QString tree = dir.path() + "/tree";
        make(dir.path(), "tree/");
        make(tree, entries);
        // Turns the path relative to the tree into an absolute one; an empty optional stays empty.
        const std::optional<QString> expected = found ? std::optional(QDir::cleanPath(tree + '/' + *found)) : found;
        QCOMPARE(ProjectInspector::findProject(tree), expected);
    }

    void firstAtEqualDepthWins()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 20; ++i)
            make(dir.path(), u"f%1/project.godot"_s.arg(i));
        // The expected folder is whichever the file system lists first, so it is read from disk
        // without sorting once all twenty exist.
        const QString firstListed
            = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).first();
        QCOMPARE(ProjectInspector::findProject(dir.path()), dir.path() + '/' + firstListed);
    }

    void unwalkableFolderFindsNothing()
    {
        QTemporaryDir dir;
        make(dir.path(), "file");
        QCOMPARE(ProjectInspector::findProject(dir.path() + "/missing"), std::nullopt);
        QCOMPARE(ProjectInspector::findProject(dir.path() + "/file"), std::nullopt);
        make(dir.path(), QStringList { "outside/project.godot", "linked -> outside" });
        // A project does lie behind this link, so finding nothing shows that a link is not
        // followed even as the starting folder.
        QCOMPARE(ProjectInspector::findProject(dir.path() + "/linked"), std::nullopt);
    }

    // 100,000 entries: wide near the top, and deep below the fifth level where the walk must not go. Projects
    // lie only where the walk must not look, so a walk that went deeper would find one (and list the 50,000).
    void largeTree()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i)
            makeEmptyFiles(dir.path() + u"/w%1"_s.arg(i), 1000);
        // As the start is depth 1, d4 is at depth 5 and d5 at depth 6, already out of reach.
        makeEmptyFiles(dir.path() + "/d1/d2/d3/d4/d5/d6", 50'000);
        make(dir.path(),
             QStringList { "d1/d2/d3/d4/d5/project.godot", "d1/d2/d3/d4/d5/d6/project.godot", ".git/project.godot",
                           "w7/.hidden/project.godot" });
        QCOMPARE(ProjectInspector::findProject(dir.path()), std::nullopt);

        // Adding a project one level higher makes the same tree succeed, so the empty result
        // before was due to depth and hidden folders, not to a walk that gave up early.
        make(dir.path(), "d1/d2/d3/d4/project.godot");
        QCOMPARE(ProjectInspector::findProject(dir.path()), dir.path() + "/d1/d2/d3/d4");
    }
};

// The test class is declared in a source file, so the code that moc generates for it must be
// included here, after the class.
TARVEL_TEST_MAIN(TestProjectInspector)
#include "tst_ProjectInspector.moc"

/*
 * Checks that ProjectInfo keeps its values through toJson and fromJson, and that fromJson refuses
 * documents of the wrong shape. Many inputs are the placeholder's own JSON with one key replaced
 * or removed, so that a refusal can be traced to that key. The layout of the output is checked
 * apart, by reading it with Qt's JSON classes instead of fromJson, since a mistake made alike in
 * both directions would pass the round trip.
 */
#include "TestMain.h"

#include "project/ProjectInfo.h"
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Q_DECLARE_METATYPE(ProjectInfo)
Q_DECLARE_METATYPE(std::optional<QString>)

char* toString(const ProjectInfo& info)
{
    // QCOMPARE prints a failing value through this function and frees the result itself, so it
    // must be a copy on the heap, not a pointer into the temporary JSON.
    return qstrdup(info.toJson().constData());
}

namespace {

// Keys without which decoding fails. Three tests use this list, so a new mandatory field must be
// added here. godotVersion is not in it because it may be absent.
const QStringList requiredKeys = { "name",      "configVersion", "features", "usesCSharp", "mainScene", "licenseName",
                                   "copyright", "tagline",       "controls", "submodules", "addons",    "repoRoot" };

QJsonObject placeholderObject()
{
    return QJsonDocument::fromJson(ProjectInfo::placeholder().toJson()).object();
}

QByteArray encoded(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Since insert replaces a key that exists, the result differs from a valid document in this key
// alone.
QByteArray placeholderWith(const QString& key, const QJsonValue& value)
{
    QJsonObject object = placeholderObject();
    object.insert(key, value);
    return encoded(object);
}

QByteArray placeholderWithout(const QString& key)
{
    QJsonObject object = placeholderObject();
    object.remove(key);
    return encoded(object);
}

// Values that strain the encoding: quotes, a backslash, a tab, a line break, a character outside
// the 16-bit range, a trailing blank, empty strings and a negative number.
ProjectInfo everyFieldSet()
{
    ProjectInfo info;
    info.name = "Tärvel \"Nacht\" 🌙";
    info.configVersion = -3;
    info.features = { "4.2.1", "C#", "" };
    info.godotVersion = "4.2.1";
    info.usesCSharp = true;
    info.mainScene = "res://main.tscn";
    info.licenseName = "GNU GPL\\3";
    info.copyright = "(c) 2025 Ünïcode\tMaker";
    info.tagline = "A line with\nno trimming ";
    info.controls = { "**W** move", "" };
    info.submodules = { { "addons/a", "https://example.org/a.git" }, { "", "" } };
    info.addons = { "Alpha", "zeta" };
    info.repoRoot = "/tmp/Game/tarvel-main";
    return info;
}

// The explicit reset makes the version absent whatever the constructor sets.
ProjectInfo withoutVersion()
{
    ProjectInfo info;
    info.godotVersion.reset();
    return info;
}

ProjectInfo withConfigVersion(qint64 version)
{
    ProjectInfo info;
    info.configVersion = version;
    return info;
}

} // namespace

class TestProjectInfo : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<ProjectInfo>("info");
        QTest::newRow("placeholder") << ProjectInfo::placeholder();
        QTest::newRow("no version") << withoutVersion();
        QTest::newRow("every field set") << everyFieldSet();
        // Up to this number, 2^53, a double can hold every integer.
        QTest::newRow("largest exact integer") << withConfigVersion(9007199254740992);
        QTest::newRow("negative") << withConfigVersion(-9007199254740992);
        // A double would round 9223372036854775807 up to 9223372036854775808, so this row fails if
        // the number passes through one on its way.
        QTest::newRow("largest 64-bit") << withConfigVersion(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest 64-bit") << withConfigVersion(std::numeric_limits<qint64>::min());
    }

    void roundTrip()
    {
        QFETCH(ProjectInfo, info);
        const std::optional<ProjectInfo> decoded = ProjectInfo::fromJson(info.toJson());
        QVERIFY(decoded);
        QCOMPARE(*decoded, info);
    }

    void keysAreTheFieldNames()
    {
        QStringList expected = requiredKeys + QStringList { "godotVersion" };
        // QJsonObject returns its keys in sorted order, so the expected names must be sorted too.
        expected.sort();
        QCOMPARE(placeholderObject().keys(), expected);
    }

    void absentVersionIsLeftOut()
    {
        const QJsonObject object = QJsonDocument::fromJson(withoutVersion().toJson()).object();
        QVERIFY(!object.contains("godotVersion"));
        // With the size equal to the number of required keys, no other key was dropped or added
        // along with the version.
        QCOMPARE(object.size(), requiredKeys.size());
    }

    // The tagline of this value contains a line break, so the check also covers the escaping of
    // line breaks inside strings.
    void writtenCompactly() { QVERIFY(!everyFieldSet().toJson().contains('\n')); }

    void decodeFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("name=Tarvel");
        // Without its last byte the object has no closing brace.
        QTest::newRow("cut short") << ProjectInfo::placeholder().toJson().chopped(1);
        QTest::newRow("trailing garbage") << ProjectInfo::placeholder().toJson() + "x";
        QTest::newRow("array at top") << QByteArray("[" + ProjectInfo::placeholder().toJson() + "]");
        QTest::newRow("string at top") << QByteArray("\"Tarvel\"");
        QTest::newRow("null at top") << QByteArray("null");
        // One row for each required key, so that a field which silently falls back to a default is
        // noticed by name.
        for (const QString& key : requiredKeys)
            QTest::addRow("missing %s", qPrintable(key)) << placeholderWithout(key);
        QTest::newRow("name a number") << placeholderWith("name", 5);
        QTest::newRow("configVersion a string") << placeholderWith("configVersion", "5");
        // Here 1.5 and 1e300 are valid JSON numbers, but neither is a 64-bit integer. They must be
        // refused, not rounded or clamped.
        QTest::newRow("configVersion a fraction") << placeholderWith("configVersion", 1.5);
        QTest::newRow("configVersion beyond 64 bits") << placeholderWith("configVersion", 1e300);
        QTest::newRow("configVersion null") << placeholderWith("configVersion", QJsonValue::Null);
        QTest::newRow("features a string") << placeholderWith("features", "4.3");
        QTest::newRow("features holding a number") << placeholderWith("features", QJsonArray { "4.3", 4 });
        QTest::newRow("godotVersion a number") << placeholderWith("godotVersion", 4.3);
        // A version that is present must consist of numbers joined by dots, or the whole document
        // is refused. "4.2.1" passes in optionalVersion, while a path, a suffix, a fourth part,
        // empty text and fullwidth digits do not.
        QTest::newRow("godotVersion a path") << placeholderWith("godotVersion", "../../../../victim/x");
        QTest::newRow("godotVersion with a suffix") << placeholderWith("godotVersion", "4.3-stable");
        QTest::newRow("godotVersion with four parts") << placeholderWith("godotVersion", "4.3.1.2");
        QTest::newRow("godotVersion empty") << placeholderWith("godotVersion", "");
        QTest::newRow("godotVersion with other digits") << placeholderWith("godotVersion", "４.３");
        QTest::newRow("usesCSharp a string") << placeholderWith("usesCSharp", "false");
        QTest::newRow("usesCSharp a number") << placeholderWith("usesCSharp", 0);
        // The type of each list element counts too: one null among the controls makes decoding
        // fail.
        QTest::newRow("controls holding null") << placeholderWith("controls", QJsonArray { QJsonValue::Null });
        QTest::newRow("addons an object") << placeholderWith("addons", QJsonObject());
        QTest::newRow("repoRoot null") << placeholderWith("repoRoot", QJsonValue::Null);
        // A submodule needs both path and url, each of them a string.
        QTest::newRow("submodule without url")
            << placeholderWith("submodules", QJsonArray { QJsonObject { { "path", "a" } } });
        QTest::newRow("submodule without path")
            << placeholderWith("submodules", QJsonArray { QJsonObject { { "url", "u" } } });
        QTest::newRow("submodule a string") << placeholderWith("submodules", QJsonArray { "a" });
        QTest::newRow("submodule path a number")
            << placeholderWith("submodules", QJsonArray { QJsonObject { { "path", 1 }, { "url", "u" } } });
    }

    void decodeFails()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!ProjectInfo::fromJson(json));
    }

    void optionalVersion_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::newRow("missing") << placeholderWithout("godotVersion") << std::optional<QString>();
        // For the version alone null means the same as a missing key; repoRoot as null fails in
        // the table above.
        QTest::newRow("null") << placeholderWith("godotVersion", QJsonValue::Null) << std::optional<QString>();
        QTest::newRow("given") << placeholderWith("godotVersion", "4.2.1") << std::optional<QString>("4.2.1");
    }

    void optionalVersion()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, version);
        const std::optional<ProjectInfo> info = ProjectInfo::fromJson(json);
        QVERIFY(info);
        QCOMPARE(info->godotVersion, version);
    }

    void extraKeysIgnored()
    {
        QJsonObject object = placeholderObject();
        // If the nested name or the similar key "version" were taken for a known field, the result
        // would differ from the placeholder.
        object.insert("extra", QJsonObject { { "name", "Other" } });
        object.insert("version", 2);
        const std::optional<ProjectInfo> decoded = ProjectInfo::fromJson(encoded(object));
        QVERIFY(decoded);
        QCOMPARE(*decoded, ProjectInfo::placeholder());
    }
};

TARVEL_TEST_MAIN(TestProjectInfo)
#include "tst_ProjectInfo.moc"

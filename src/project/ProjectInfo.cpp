/*
 * Turns a project record into compact JSON and back, and supplies the default texts a fresh record
 * starts with. Reading goes through a strict reader that remembers the first failure while the
 * remaining fields are still read, so the result is judged once, at the end. Writing and reading
 * name the same keys by hand: a key that reading requires but writing leaves out makes every
 * written record unreadable.
 */
#include "project/ProjectInfo.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QJsonArray toArray(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

// The keys written here are the ones `StrictReader::submodules` requires in each entry.
QJsonArray toArray(const QList<Submodule>& submodules)
{
    QJsonArray array;
    for (const Submodule& submodule : submodules)
        array.append(QJsonObject { { "path", submodule.path }, { "url", submodule.url } });
    return array;
}

// Reads the object's fields one by one; the first missing or mistyped field spoils the whole record.
class StrictReader
{
public:
    // Keeps a reference, not a copy, so the object must outlive the reader.
    explicit StrictReader(const QJsonObject& object)
        : m_object(object)
    { }

    bool ok() const { return m_ok; }

    QString text(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        return require(value.isString()) ? value.toString() : QString();
    }

    // False stands for a stored false as well as for a failure; only `ok` tells them apart.
    bool boolean(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        return require(value.isBool()) && value.toBool();
    }

    qint64 integer(const char* key)
    {
        // 1.5 cannot be converted, so it yields the two defaults, 0 and 1, and is refused; 5
        // yields 5 both times.
        const QJsonValue value = m_object.value(QLatin1String(key));
        // Qt keeps 64-bit integers exact; a value with a fraction or beyond that range gives two different answers.
        const bool whole = value.isDouble() && value.toInteger(0) == value.toInteger(1);
        return require(whole) ? value.toInteger() : 0;
    }

    QStringList texts(const char* key)
    {
        QStringList result;
        // A missing key or a value that is no array gives an empty list to loop over, but has
        // already spoiled the record.
        for (const QJsonValue& element : array(key)) {
            if (!require(element.isString()))
                return {};
            result.append(element.toString());
        }
        return result;
    }

    QList<Submodule> submodules(const char* key)
    {
        QList<Submodule> result;
        for (const QJsonValue& element : array(key)) {
            // An element that is no object converts to an empty one, so both lookups are harmless
            // before the check below.
            const QJsonObject entry = element.toObject();
            const QJsonValue path = entry.value(QLatin1String("path"));
            const QJsonValue url = entry.value(QLatin1String("url"));
            if (!require(element.isObject() && path.isString() && url.isString()))
                return {};
            result.append({ path.toString(), url.toString() });
        }
        return result;
    }

    std::optional<QString> optionalText(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // A missing key and an explicit null both mean "no value" and leave the record good; a
        // number such as 4.3 spoils it.
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return require(value.isString()) ? std::optional(value.toString()) : std::nullopt;
    }

private:
    QJsonArray array(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        return require(value.isArray()) ? value.toArray() : QJsonArray();
    }

    bool require(bool condition)
    {
        // Once false it stays false, while the caller gets the verdict on its own value alone.
        m_ok = m_ok && condition;
        return condition;
    }

    const QJsonObject& m_object;
    bool m_ok = true;
};

} // namespace

QString ProjectInfo::defaultCopyright()
{
    // A notice as its owner wrote it: not translated.
    return QStringLiteral("Copyright © 2024 quillon");
}

QString ProjectInfo::defaultTagline()
{
    // Kept in English, as a game's own words are; the window shows it translated (context "ProjectInfo").
    return QStringLiteral(QT_TRANSLATE_NOOP("ProjectInfo", "Open source real-time strategy game made with Godot 4."));
}

QString ProjectInfo::shown(const QString& text)
{
    // The text itself is the lookup key, and Qt returns it unchanged when no translation matches.
    return QCoreApplication::translate("ProjectInfo", text.toUtf8().constData());
}

const ProjectInfo& ProjectInfo::placeholder()
{
    static const ProjectInfo defaults;
    return defaults;
}

bool ProjectInfo::isEngineVersion(const QString& text)
{
    static const QRegularExpression version(QRegularExpression::anchoredPattern(u"[0-9]+\\.[0-9]+(\\.[0-9]+)?"));
    return version.match(text).hasMatch();
}

QByteArray ProjectInfo::toJson() const
{
    QJsonObject object {
        { "name", name },
        { "configVersion", configVersion },
        { "features", toArray(features) },
        { "usesCSharp", usesCSharp },
        { "mainScene", mainScene },
        { "licenseName", licenseName },
        { "copyright", copyright },
        { "tagline", tagline },
        { "controls", toArray(controls) },
        { "submodules", toArray(submodules) },
        { "addons", toArray(addons) },
        { "repoRoot", repoRoot },
    };
    // Left out rather than written as null; `optionalText` reads the gap back as no version.
    if (godotVersion)
        object.insert("godotVersion", *godotVersion);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ProjectInfo> ProjectInfo::fromJson(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty input is a parse error, and a top-level array is valid JSON but no record.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    StrictReader read(object);
    ProjectInfo info;
    info.name = read.text("name");
    info.configVersion = read.integer("configVersion");
    info.features = read.texts("features");
    // Assigned even when absent, since a new record starts with a default version that would
    // otherwise survive.
    info.godotVersion = read.optionalText("godotVersion");
    info.usesCSharp = read.boolean("usesCSharp");
    info.mainScene = read.text("mainScene");
    info.licenseName = read.text("licenseName");
    info.copyright = read.text("copyright");
    info.tagline = read.text("tagline");
    info.controls = read.texts("controls");
    info.submodules = read.submodules("submodules");
    info.addons = read.texts("addons");
    info.repoRoot = read.text("repoRoot");
    // The version's form is checked only on reading; `toJson` writes whatever the record holds.
    if (!read.ok() || (info.godotVersion && !isEngineVersion(*info.godotVersion)))
        return std::nullopt;
    return info;
}

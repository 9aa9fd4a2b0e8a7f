#pragma once

#include "project/Submodule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the launcher knows about the downloaded game project; cached as "info.json".
struct ProjectInfo
{
    static QString defaultCopyright();
    static QString defaultTagline();
    // A text of the project as the window shows it: the launcher's own defaults in the reader's language, a game's
    // own words as they are.
    static QString shown(const QString& text);

    QString name = QStringLiteral("Tarvel");
    qint64 configVersion = 5;
    QStringList features;
    std::optional<QString> godotVersion = QStringLiteral("4.3");
    bool usesCSharp = false;
    QString mainScene;
    QString licenseName = QStringLiteral(QT_TRANSLATE_NOOP("ProjectInfo", "MIT License"));
    QString copyright = defaultCopyright();
    QString tagline = defaultTagline();
    QStringList controls;
    QList<Submodule> submodules;
    QStringList addons;
    QString repoRoot;

    static const ProjectInfo& placeholder();
    // An engine version as projects declare it: two or three groups of ASCII digits joined by dots ("4.3", "4.2.1").
    // Nothing else may name an engine build, since the version becomes part of file names.
    static bool isEngineVersion(const QString& text);

    // A compact UTF-8 JSON object, one key per field; "godotVersion" only when present.
    QByteArray toJson() const;
    // All or nothing: any missing key, wrong type or "godotVersion" that is no engine version gives no record.
    static std::optional<ProjectInfo> fromJson(const QByteArray& bytes);

    friend bool operator==(const ProjectInfo&, const ProjectInfo&) = default;
};

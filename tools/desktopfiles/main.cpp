// Writes the desktop entry and the AppStream metainfo with their texts in every shipped language, from the
// translations built into the program, so that the menus and software centres speak the desktop's language as the
// window does:
//
//   desktop-files ENTRY METAINFO OUT-FOLDER
//
// ENTRY and METAINFO are the files in English; each is written to OUT-FOLDER under its own name with the translations
// added: "Name[de]=…" after "Name=…", <summary xml:lang="de"> after <summary>. A text the files hold that the table
// below lacks stops the build, as it would reach no translator.

#include "base/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace {

// Every text of the two files, for lupdate.
const char* const entryTexts[] = {
    QT_TRANSLATE_NOOP("DesktopEntry", "Tarvel"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Game Launcher"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Download, set up and play the real-time strategy game Tarvel"),
    //: Search words of the application menu, each followed by a semicolon, without spaces.
    QT_TRANSLATE_NOOP("DesktopEntry", "strategy;RTS;Godot;launcher;"),
};
const char* const metainfoTexts[] = {
    QT_TRANSLATE_NOOP("Metainfo", "Tarvel"),
    QT_TRANSLATE_NOOP("Metainfo", "Download, set up and play the strategy game Tarvel"),
    QT_TRANSLATE_NOOP("Metainfo",
                      "A one-window launcher for Tarvel, an open-source real-time strategy game made with the Godot "
                      "engine. Press Play: the launcher downloads the game and the Godot version it needs, checks the "
                      "engine against its official checksums, prepares the game once and starts it in its own "
                      "window."),
    QT_TRANSLATE_NOOP("Metainfo",
                      "When the game ends early, the launcher explains in plain words what went wrong and shows the "
                      "last lines of its output. Nothing is sent anywhere except those downloads."),
};
// The keys of the desktop entry that carry translations.
const QStringList entryKeys = { "Name", "GenericName", "Comment", "Keywords" };

struct Language
{
    QString name;
    std::unique_ptr<QTranslator> translator;
};

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "desktop-files: %s\n", qPrintable(why));
    std::exit(1);
}

std::vector<Language> loadLanguages()
{
    std::vector<Language> languages;
    for (const QString& name : Translations::shipped()) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(Translations::file(name)))
            fail(QStringLiteral("cannot load %1").arg(Translations::file(name)));
        languages.push_back({ name, std::move(translator) });
    }
    return languages;
}

// The translation of `text`, which the table must hold.
QString translated(const Language& language, const char* context, const QString& text, const std::set<QString>& table)
{
    if (!table.contains(text))
        fail(QStringLiteral("\"%1\" is not in the table of texts of %2").arg(text, QString::fromLatin1(context)));
    const QString translation = language.translator->translate(context, text.toUtf8().constData());
    if (translation.isEmpty())
        fail(QStringLiteral("\"%1\" has no translation into %2").arg(text, language.name));
    return translation;
}

template<std::size_t N> std::set<QString> tableOf(const char* const (&texts)[N])
{
    std::set<QString> table;
    for (const char* text : texts)
        table.insert(QString::fromUtf8(text));
    return table;
}

QString read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

void write(const QString& path, const QString& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content.toUtf8()) < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
}

QString translatedEntry(const QString& entry, const std::vector<Language>& languages)
{
    const std::set<QString> table = tableOf(entryTexts);
    QString out;
    for (const QString& line : entry.split(u'\n')) {
        out += line + u'\n';
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !entryKeys.contains(line.left(equals)))
            continue;
        for (const Language& language : languages)
            out += QStringLiteral("%1[%2]=%3\n")
                       .arg(line.left(equals), language.name,
                            translated(language, "DesktopEntry", line.mid(equals + 1), table));
    }
    out.chop(1);
    return out;
}

// AppStream gathers whitespace into single spaces: the texts are looked up that way.
QString plain(const QString& markup)
{
    QString text = markup.simplified();
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

QString translatedMetainfo(const QString& metainfo, const std::vector<Language>& languages)
{
    const std::set<QString> table = tableOf(metainfoTexts);
    // The untranslated elements with text of their own; each is followed by its translations, indented alike.
    static const QRegularExpression element(QStringLiteral("\\n([ \\t]*)<(name|summary|p)>(.*?)</\\2>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : element.globalMatch(metainfo)) {
        out += metainfo.mid(done, match.capturedEnd() - done);
        done = match.capturedEnd();
        const QString indent = match.captured(1);
        const QString tag = match.captured(2);
        for (const Language& language : languages)
            out += QStringLiteral("\n%1<%2 xml:lang=\"%3\">%4</%2>")
                       .arg(indent, tag, language.name,
                            translated(language, "Metainfo", plain(match.captured(3)), table).toHtmlEscaped());
    }
    return out + metainfo.mid(done);
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        fail(QStringLiteral("usage: desktop-files ENTRY METAINFO OUT-FOLDER"));
    const std::vector<Language> languages = loadLanguages();
    const QString entry = arguments[1], metainfo = arguments[2], folder = arguments[3];
    write(folder + u'/' + QFileInfo(entry).fileName(), translatedEntry(read(entry), languages));
    write(folder + u'/' + QFileInfo(metainfo).fileName(), translatedMetainfo(read(metainfo), languages));
    return 0;
}

/*
 * Picks the interface language from the shipped translations and installs its translators and
 * number format. install drives it all: it removes the translators of an earlier call, asks
 * chosenFor for a language, loads the files and sets the default locale. An empty language stands
 * for English throughout.
 */
#include "base/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace Translations {

namespace {

const QString folder = QStringLiteral(":/i18n");
const QString prefix = QStringLiteral("tarvel_");
const QString english = QStringLiteral("en");

// The translators belong to the application object, so these pointers turn null if it is destroyed
// first, and deleting them again is harmless.
struct Installed
{
    QPointer<QTranslator> plurals;
    QPointer<QTranslator> own;
    QPointer<QTranslator> qt;
};

Installed& installed()
{
    static Installed translators;
    return translators;
}

// A language of the same script reads a translation made for another country ("pt_PT" takes "pt_BR"), but not one
// of another script ("zh_TW" does not take "zh_CN").
bool reads(const QLocale& reader, const QLocale& language)
{
    return reader.language() == language.language() && reader.script() == language.script();
}

QTranslator* installFrom(const QString& path, const QString& name)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, path)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

// English writes numbers as the C locale does, so the desktop's own forms stay when it is English or C.
QLocale numbersFor(const QLocale& desktop, const QString& language)
{
    if (language.isEmpty())
        return desktop.language() == QLocale::English || desktop.language() == QLocale::C ? desktop
                                                                                          : QLocale(QLocale::English);
    const QLocale translated(language);
    // A desktop in "de_AT" keeps its Austrian forms with the translation "de"; a desktop in
    // another language takes the translation's forms.
    return desktop.language() == translated.language() ? desktop : translated;
}

} // namespace

QStringList shipped()
{
    QStringList languages;
    for (const QString& name : QDir(folder).entryList({ prefix + QStringLiteral("*.qm") }, QDir::Files, QDir::Name)) {
        // "tarvel_pt_BR.qm" loses its 7-character prefix and then ".qm", which leaves "pt_BR".
        const QString language = name.mid(prefix.size()).chopped(3);
        if (language != english)
            languages.append(language);
    }
    return languages;
}

QString file(const QString& language)
{
    return folder + u'/' + prefix + language + QStringLiteral(".qm");
}

QString chosenFor(const QLocale& locale)
{
    const QStringList languages = shipped();
    for (const QString& name : locale.uiLanguages()) {
        const QLocale reader(name);
        // The user's languages are tried in order of preference, so English ahead of a shipped
        // language ends the search with no translation.
        if (reader.language() == QLocale::English)
            return {};
        for (const QString& language : languages)
            if (reads(reader, QLocale(language)))
                return language;
    }
    return {};
}

void install(const QLocale& desktop)
{
    Installed& current = installed();
    // Destroying a QTranslator also removes it from the application, so a repeated install does
    // not stack translators.
    delete current.plurals;
    delete current.own;
    delete current.qt;
    const QString language = chosenFor(desktop);
    // Qt searches the translator installed last first. English goes in before the others, so it
    // answers only for texts they lack, and it is loaded even when no translation was chosen.
    current.plurals = installFrom(folder, prefix + english);
    if (!language.isEmpty()) {
        current.own = installFrom(folder, prefix + language);
        current.qt
            = installFrom(QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("qtbase_") + language);
    }
    // Sets what a plain QLocale() gives from now on, as in ByteCount::format.
    QLocale::setDefault(numbersFor(desktop, language));
}

} // namespace Translations

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The launcher's texts in the desktop's language. English is the source and stands in for every language without a
// translation of its own; its plural forms ("1 second", "2 seconds") come from a translation file as well.
namespace Translations {

// The languages with a translation of their own, as their files name them: "de", "pt_BR".
QStringList shipped();
// The compiled translation of one language, built into the program.
QString file(const QString& language);
// The shipped language that a reader of `locale` takes, in the order of its languages; empty for English.
QString chosenFor(const QLocale& locale);
// Installs the translation for `desktop`'s language with Qt's own texts in it where the system has them, and makes
// the matching locale the default one, so that sizes and numbers are written as that language writes them. Replaces
// what an earlier call installed.
void install(const QLocale& desktop);

} // namespace Translations

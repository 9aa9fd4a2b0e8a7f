/*
 * Checks the translations from two sides: what the running program shows after a language is
 * installed, and what the .ts sources contain. The first group installs or chooses a language by
 * locale and compares button texts, status texts, sizes and plurals with expected sentences. The
 * second reads the translation sources as XML and compares placeholders and typography message by
 * message. The installed language is shared by the whole application, so it has to be set before a
 * text is made and is put back after each test.
 */
#include "RecordingDesktop.h"
#include "TestMain.h"
#include "base/ByteCount.h"
#include "base/Translations.h"
#include "core/AppModel.h"
#include "downloads/DiskSpace.h"
#include "ui/PlayArea.h"
#include "ui/StatusLabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The model has to be given a host, but reading the button's text needs no connection.
const CodeHost closedPort { "http", "127.0.0.1:1" };

// Outside the home folder, so that the sentence names it as it is.
const QString elsewhere = QStringLiteral("/nonexistent/games");

QString playButtonText()
{
    // Made anew on each call, so the button is created after the language under test was installed
    // and not left with an earlier text.
    RecordingDesktop desktop;
    AppModel model(desktop, closedPort);
    const PlayArea area(model);
    return area.findChild<QPushButton*>("playButton")->text();
}

QString gameClosedAfter(int seconds)
{
    // Context and source text are the lookup key, so both have to match the sentence in the
    // program exactly. The count picks the plural form and replaces %n; arg() fills in the exit
    // code afterwards. English needs this lookup as well: without one the result would read "1
    // second(s)".
    return QCoreApplication::translate(
               "GameSession", "The game closed after %n second(s) (exit code %1), so it did not start properly.",
               nullptr, seconds)
        .arg(3);
}

struct Message
{
    QString source;
    // One entry for an ordinary message, one for each form of a plural message.
    QStringList translations;
};

// The messages of a translation source, each with its translation or its plural forms.
QList<Message> messagesOf(const QString& path)
{
    QFile file(path);
    // QVERIFY leaves the function with a plain return, which does not compile in one that returns
    // a value, so failures here end the program with qFatal.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    // Belongs to the message read last and decides how its translation element is treated.
    bool numerus = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A view into the reader's own data, good until the reader moves on, so it is compared
        // before more is read.
        const QStringView name = xml.name();
        if (name == u"message") {
            // The source and translation elements that follow are stored in this last entry.
            messages.append(Message {});
            // A plural message has numerusform elements inside its translation. That translation
            // is therefore entered and not read as text, since readElementText() reports an error
            // when it meets a child element.
            numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        } else if (name == u"source") {
            messages.last().source = xml.readElementText();
        } else if ((name == u"translation" && !numerus) || name == u"numerusform") {
            messages.last().translations.append(xml.readElementText());
        } else if (name != u"TS" && name != u"context" && name != u"translation") {
            // TS, context and a plural message's translation are entered for their children.
            // Elements such as a context's name are skipped whole, so their text is not mistaken
            // for a message.
            xml.skipCurrentElement();
        }
    }
    // The loop also ends at malformed XML, and without this check a broken file would pass for a
    // short one.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// "%1", "%2", "%n": what the code fills in, which every translation must keep.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.append(match.captured());
    // Languages order their words differently and may repeat a value, so just the set counts: "%2
    // of %1, %1" gives "%1" and "%2".
    found.sort();
    found.removeDuplicates();
    return found;
}

// What a language's typography asks for that a translator may slip on.
QString typographyFault(const QString& language, const QString& text)
{
    static const QRegularExpression frenchSpace(QStringLiteral(" [:;?!»]|« "));
    if (language == u"fr" && text.contains(frenchSpace))
        return QStringLiteral("a breaking space where French wants a no-break one");
    if (language == u"de" && text.contains(u'"'))
        return QStringLiteral("straight quotes where German writes „…“");
    // An empty text means that no fault was found.
    return {};
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Otherwise the language of one test would still be in force in the next.
    void cleanup() { Translations::install(QLocale::c()); }
    void everyLanguageIsShipped();
    void theDesktopsLanguageChoosesTheTranslation_data();
    void theDesktopsLanguageChoosesTheTranslation();
    void keySentencesReadInEachLanguage_data();
    void keySentencesReadInEachLanguage();
    void numbersFollowTheLanguageShown_data();
    void numbersFollowTheLanguageShown();
    void everyTranslationKeepsWhatTheCodeFillsIn_data();
    void everyTranslationKeepsWhatTheCodeFillsIn();
};

void TestTranslations::everyLanguageIsShipped()
{
    // The comparison includes the order, and a newly added language has to be entered here.
    QCOMPARE(Translations::shipped(), QStringList({ "de", "es", "fr", "pt_BR", "zh_CN" }));
}

void TestTranslations::theDesktopsLanguageChoosesTheTranslation_data()
{
    QTest::addColumn<QString>("desktop");
    // The code of a shipped translation, or empty where the program stays in English.
    QTest::addColumn<QString>("chosen");
    QTest::newRow("German") << "de_DE"
                            << "de";
    QTest::newRow("Austrian German") << "de_AT"
                                     << "de";
    QTest::newRow("Canadian French") << "fr_CA"
                                     << "fr";
    QTest::newRow("Mexican Spanish") << "es_MX"
                                     << "es";
    QTest::newRow("Brazilian Portuguese") << "pt_BR"
                                          << "pt_BR";
    // The one Portuguese translation reads well enough in Portugal; English would not be better.
    QTest::newRow("European Portuguese") << "pt_PT"
                                         << "pt_BR";
    QTest::newRow("Simplified Chinese") << "zh_CN"
                                        << "zh_CN";
    // Traditional characters are another script: English rather than a script the reader may not read.
    QTest::newRow("Traditional Chinese") << "zh_TW"
                                         << "";
    QTest::newRow("British English") << "en_GB"
                                     << "";
    QTest::newRow("Japanese, not translated") << "ja_JP"
                                              << "";
    QTest::newRow("C") << "C"
                       << "";
}

void TestTranslations::theDesktopsLanguageChoosesTheTranslation()
{
    QFETCH(QString, desktop);
    QFETCH(QString, chosen);
    // Asks for the choice without installing it, so the language in force does not change.
    QCOMPARE(Translations::chosenFor(QLocale(desktop)), chosen);
}

void TestTranslations::keySentencesReadInEachLanguage_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("play");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("downloading");
    // Expected for 1500000 bytes needed and 250000 free. Units are decimal, with one digit after
    // the separator: 1.5 MB and 250.0 kB.
    QTest::addColumn<QString>("diskFull");
    QTest::addColumn<QString>("oneSecond");
    QTest::addColumn<QString>("twoSeconds");
    QTest::newRow("English") << "en_US"
                             << "Play"
                             << "Ready"
                             << "Downloading"
                             << "Not enough free disk space: 1.5 MB needed, 250.0 kB free on the disk of "
                                "/nonexistent/games."
                             << "The game closed after 1 second (exit code 3), so it did not start properly."
                             << "The game closed after 2 seconds (exit code 3), so it did not start properly.";
    QTest::newRow("German") << "de_DE"
                            << "Spielen"
                            << "Bereit"
                            << "Wird heruntergeladen"
                            << "Nicht genug freier Speicherplatz: 1,5 MB nötig, 250,0 kB frei auf dem Datenträger "
                               "von /nonexistent/games."
                            << "Das Spiel hat sich nach 1 Sekunde geschlossen (Exit-Code 3); es ist nicht richtig "
                               "gestartet."
                            << "Das Spiel hat sich nach 2 Sekunden geschlossen (Exit-Code 3); es ist nicht richtig "
                               "gestartet.";
    QTest::newRow("French") << "fr_FR"
                            << "Jouer"
                            << "Prêt"
                            << "Téléchargement"
                            << "Espace disque insuffisant\u00a0: 1,5 Mo nécessaires, 250,0 ko libres sur "
                               "le disque de /nonexistent/games."
                            << "Le jeu s’est fermé après 1 seconde (code de sortie 3)\u00a0: il n’a donc pas démarré "
                               "correctement."
                            << "Le jeu s’est fermé après 2 secondes (code de sortie 3)\u00a0: il n’a donc pas démarré "
                               "correctement.";
    QTest::newRow("Spanish") << "es_ES"
                             << "Jugar"
                             << "Listo"
                             << "Descargando"
                             << "No hay suficiente espacio libre en disco: se necesitan 1,5 MB y hay 250,0 kB "
                                "libres en el disco de /nonexistent/games."
                             << "El juego se cerró tras 1 segundo (código de salida 3), así que no se inició "
                                "correctamente."
                             << "El juego se cerró tras 2 segundos (código de salida 3), así que no se inició "
                                "correctamente.";
    QTest::newRow("Brazilian Portuguese")
        << "pt_BR"
        << "Jogar"
        << "Pronto"
        << "Baixando"
        << "Espaço livre em disco insuficiente: são necessários 1,5 MB e há 250,0 kB livres no disco de "
           "/nonexistent/games."
        << "O jogo fechou após 1 segundo (código de saída 3), então não iniciou corretamente."
        << "O jogo fechou após 2 segundos (código de saída 3), então não iniciou corretamente.";
    // Chinese has a single plural form, so the last two sentences differ in the number alone.
    QTest::newRow("Simplified Chinese") << "zh_CN"
                                        << "开始游戏"
                                        << "就绪"
                                        << "正在下载"
                                        << "磁盘空间不足：需要 1.5 MB，/nonexistent/games 所在磁盘仅剩 250.0 kB。"
                                        << "游戏在 1 秒后关闭（退出代码 3），未能正常启动。"
                                        << "游戏在 2 秒后关闭（退出代码 3），未能正常启动。";
}

// The button, two status labels, a sentence built with arguments (sizes in the language's own numbers) and a plural.
void TestTranslations::keySentencesReadInEachLanguage()
{
    QFETCH(QString, desktop);
    QFETCH(QString, play);
    QFETCH(QString, ready);
    QFETCH(QString, downloading);
    QFETCH(QString, diskFull);
    QFETCH(QString, oneSecond);
    QFETCH(QString, twoSeconds);
    // Has to come first, as the texts below are looked up at the moment they are made.
    Translations::install(QLocale(desktop));
    QCOMPARE(playButtonText(), play);
    QCOMPARE(StatusLabel::text(AppState::ready()), ready);
    QCOMPARE(StatusLabel::text(AppState::downloading(QString())), downloading);
    // The amount needed comes first, then the amount free. Swapped, the sentence would still read
    // well but be wrong.
    QCOMPARE(DiskSpace::shortage(1500000, 250000, elsewhere), diskFull);
    // 1 and 2 are enough to tell the singular from the plural in these languages.
    QCOMPARE(gameClosedAfter(1), oneSecond);
    QCOMPARE(gameClosedAfter(2), twoSeconds);
}

void TestTranslations::numbersFollowTheLanguageShown_data()
{
    QTest::addColumn<QString>("desktop");
    // Covers both the decimal separator and the unit, as French writes Mo where others write MB.
    QTest::addColumn<QString>("size");
    QTest::newRow("German") << "de_DE"
                            << "1,5 MB";
    // Switzerland writes a point in German.
    QTest::newRow("Swiss German") << "de_CH"
                                  << "1.5 MB";
    QTest::newRow("French") << "fr_FR"
                            << "1,5 Mo";
    // Shown in English, so written as English writes it.
    QTest::newRow("Russian, not translated") << "ru_RU"
                                             << "1.5 MB";
    QTest::newRow("C") << "C"
                       << "1.5 MB";
}

void TestTranslations::numbersFollowTheLanguageShown()
{
    QFETCH(QString, desktop);
    QFETCH(QString, size);
    Translations::install(QLocale(desktop));
    QCOMPARE(ByteCount::format(1500000), size);
}

void TestTranslations::everyTranslationKeepsWhatTheCodeFillsIn_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("path");
    // Rows come from the files found, so a new translation source is tested without a change here.
    // The base name loses the seven characters of "tarvel_": "tarvel_pt_BR" gives "pt_BR".
    for (const QFileInfo& file : QDir(TARVEL_TRANSLATIONS).entryInfoList({ "tarvel_*.ts" }, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file.fileName())) << file.completeBaseName().mid(7) << file.filePath();
}

// Each translation, and each plural form, has the source's placeholders, and the typography of its language.
void TestTranslations::everyTranslationKeepsWhatTheCodeFillsIn()
{
    QFETCH(QString, language);
    QFETCH(QString, path);
    const QList<Message> messages = messagesOf(path);
    // With an empty list the loops below would have nothing to compare and the test would pass.
    QVERIFY(!messages.isEmpty());
    // Collected and reported together, so one run shows a translator the whole list.
    QStringList faults;
    for (const Message& message : messages) {
        for (const QString& translation : message.translations) {
            // A plural form that spells out its number and drops %n is reported too, because it is
            // compared with the same source.
            if (placeholders(translation) != placeholders(message.source))
                faults.append(QStringLiteral("\"%1\" has %2, its source %3")
                                  .arg(translation, placeholders(translation).join(u' '),
                                       placeholders(message.source).join(u' ')));
            // Independent of the check above, so one text can add two entries.
            if (const QString fault = typographyFault(language, translation); !fault.isEmpty())
                faults.append(QStringLiteral("\"%1\": %2").arg(translation, fault));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

TARVEL_WIDGETS_TEST_MAIN(TestTranslations)
#include "tst_Translations.moc"

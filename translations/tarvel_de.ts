<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutView</name>
    <message>
        <source>About Tarvel</source>
        <translation>Über Tarvel</translation>
    </message>
    <message>
        <source>Based on quillon/godot-tarvel, MIT License.</source>
        <translation>Basiert auf quillon/godot-tarvel, MIT-Lizenz.</translation>
    </message>
    <message>
        <source>The Godot Engine is also under the MIT License (© Juan Linietsky, Ariel Manzur and Godot Engine contributors).</source>
        <translation>Auch die Godot Engine steht unter der MIT-Lizenz (© Juan Linietsky, Ariel Manzur und die Mitwirkenden der Godot Engine).</translation>
    </message>
    <message>
        <source>The game belongs to its author. This app is only a launcher: it downloads the game and Godot and starts them. Nothing is sent anywhere except those downloads.</source>
        <translation>Das Spiel gehört seinem Autor. Diese App ist nur ein Launcher: Sie lädt das Spiel und Godot herunter und startet sie. Abgesehen von diesen Downloads wird nichts übertragen.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Open the game&apos;s repository page</source>
        <translation>Projektseite des Spiels öffnen</translation>
    </message>
    <message>
        <source>Game: %1
%2
Licence: %3</source>
        <translation>Spiel: %1
%2
Lizenz: %3</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>The game is still running</source>
        <translation>Das Spiel läuft noch</translation>
    </message>
    <message>
        <source>A download is still running</source>
        <translation>Ein Download läuft noch</translation>
    </message>
    <message>
        <source>Quitting will close the game too.</source>
        <translation>Beim Beenden wird auch das Spiel geschlossen.</translation>
    </message>
    <message>
        <source>Quitting will cancel it.</source>
        <translation>Beim Beenden wird er abgebrochen.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>Offen lassen</translation>
    </message>
</context>
<context>
    <name>ArchiveDigest</name>
    <message>
        <source>The file is shorter than what was written to it.</source>
        <translation>Die Datei ist kürzer als das, was in sie geschrieben wurde.</translation>
    </message>
    <message>
        <source>The file was removed.</source>
        <translation>Die Datei wurde entfernt.</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Show log</source>
        <translation>Protokoll anzeigen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>ControlsBox</name>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>The README does not list controls: see README.</source>
        <translation>Die README nennt keine Steuerung: siehe README.</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Tarvel</source>
        <translation>Tarvel</translation>
    </message>
    <message>
        <source>Game Launcher</source>
        <translation>Spiele-Launcher</translation>
    </message>
    <message>
        <source>Download, set up and play the real-time strategy game Tarvel</source>
        <translation>Das Echtzeitstrategiespiel Tarvel herunterladen, einrichten und spielen</translation>
    </message>
    <message>
        <source>strategy;RTS;Godot;launcher;</source>
        <extracomment>Search words of the application menu, each followed by a semicolon, without spaces.</extracomment>
        <translation>Strategie;Echtzeitstrategie;RTS;Godot;Launcher;</translation>
    </message>
</context>
<context>
    <name>DiskSpace</name>
    <message>
        <source>Not enough free disk space: more than %1 needed, %2 free on the disk of %3.</source>
        <translation>Nicht genug freier Speicherplatz: mehr als %1 nötig, %2 frei auf dem Datenträger von %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed, %2 free on the disk of %3.</source>
        <translation>Nicht genug freier Speicherplatz: %1 nötig, %2 frei auf dem Datenträger von %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: more than %1 needed on the disk of %2.</source>
        <translation>Nicht genug freier Speicherplatz: mehr als %1 nötig auf dem Datenträger von %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed on the disk of %2.</source>
        <translation>Nicht genug freier Speicherplatz: %1 nötig auf dem Datenträger von %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 free on the disk of %2.</source>
        <translation>Nicht genug freier Speicherplatz: %1 frei auf dem Datenträger von %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space on the disk of %1.</source>
        <translation>Nicht genug freier Speicherplatz auf dem Datenträger von %1.</translation>
    </message>
</context>
<context>
    <name>DownloadTimings</name>
    <message>
        <source>%1 s</source>
        <translation>%1&#xa0;s</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>This game was made with Godot 3 (config_version %1). This app only runs Godot 4 games.</source>
        <translation>Dieses Spiel wurde mit Godot 3 erstellt (config_version %1). Diese App startet nur Spiele für Godot 4.</translation>
    </message>
    <message>
        <source>The game&apos;s project.godot does not say which Godot version it needs.</source>
        <translation>Die Datei project.godot des Spiels nennt nicht, welche Godot-Version es braucht.</translation>
    </message>
</context>
<context>
    <name>EngineInstaller</name>
    <message>
        <source>Downloading Godot %1</source>
        <translation>Godot %1 wird heruntergeladen</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>„%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The SHA-512 digest is not available.</source>
        <translation>Die SHA-512-Prüfsumme ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Internal error: bad engine address.</source>
        <translation>Interner Fehler: ungültige Adresse der Engine.</translation>
    </message>
    <message>
        <source>The Godot engine was unpacked but its program was not found inside.</source>
        <translation>Die Godot-Engine wurde entpackt, aber ihr Programm wurde darin nicht gefunden.</translation>
    </message>
    <message>
        <source>Fetching the official checksums</source>
        <translation>Offizielle Prüfsummen werden geladen</translation>
    </message>
    <message>
        <source>The official checksum list is larger than expected, so it was not read.</source>
        <translation>Die offizielle Prüfsummenliste ist größer als erwartet und wurde daher nicht gelesen.</translation>
    </message>
    <message>
        <source>Godot %1 was not found on the official download page (status %2).</source>
        <translation>Godot %1 wurde auf der offiziellen Downloadseite nicht gefunden (Status %2).</translation>
    </message>
    <message>
        <source>The official checksum list has no entry for %1.</source>
        <translation>Die offizielle Prüfsummenliste enthält keinen Eintrag für %1.</translation>
    </message>
    <message>
        <source>The resumed download did not match the official checksum; downloading all of it again.</source>
        <translation>Der fortgesetzte Download passte nicht zur offiziellen Prüfsumme; er wird komplett neu heruntergeladen.</translation>
    </message>
    <message>
        <source>The engine download did not match its official checksum, so it was thrown away. Please try again.</source>
        <translation>Der Download der Engine passte nicht zu ihrer offiziellen Prüfsumme und wurde verworfen. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Checksum (SHA-512) matches the official list.</source>
        <translation>Prüfsumme (SHA-512) stimmt mit der offiziellen Liste überein.</translation>
    </message>
    <message>
        <source>Checking the download</source>
        <translation>Download wird geprüft</translation>
    </message>
    <message>
        <source>Unpacking the engine</source>
        <translation>Engine wird entpackt</translation>
    </message>
    <message>
        <source>Removing the macOS quarantine flag from the engine: it is a program downloaded from the internet, and without this macOS may block it or keep asking about it.</source>
        <translation>Das Quarantäne-Attribut von macOS wird von der Engine entfernt: Sie ist ein aus dem Internet geladenes Programm, und ohne diesen Schritt könnte macOS sie blockieren oder immer wieder nachfragen.</translation>
    </message>
</context>
<context>
    <name>EngineSpec</name>
    <message>
        <source>&quot;%1&quot; is not the name of an official Godot release.</source>
        <translation>„%1“ ist nicht der Name einer offiziellen Godot-Version.</translation>
    </message>
</context>
<context>
    <name>FailureView</name>
    <message>
        <source>Why the game ended</source>
        <translation>Warum das Spiel beendet wurde</translation>
    </message>
    <message>
        <source>The game&apos;s last lines</source>
        <translation>Die letzten Zeilen des Spiels</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the failure report</source>
        <translation>Fehlerbericht kopieren</translation>
    </message>
    <message>
        <source>Play with compatibility graphics</source>
        <translation>Mit Kompatibilitätsgrafik spielen</translation>
    </message>
</context>
<context>
    <name>FileCheck</name>
    <message numerus="yes">
        <source>All %n installed files are intact.</source>
        <translation>
            <numerusform>Die %n installierte Datei ist intakt.</numerusform>
            <numerusform>Alle %n installierten Dateien sind intakt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n installed files are damaged.</source>
        <translation>
            <numerusform>%1 von %n installierten Datei ist beschädigt.</numerusform>
            <numerusform>%1 von %n installierten Dateien sind beschädigt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message numerus="yes">
        <source>Connection closed after %1 of %2 byte(s).</source>
        <translation>
            <numerusform>Verbindung nach %1 von %2 Byte geschlossen.</numerusform>
            <numerusform>Verbindung nach %1 von %2 Bytes geschlossen.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server answered with status %1</source>
        <translation>Der Server antwortete mit Status %1</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Verbindung unterbrochen</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>The transfer stalled</source>
        <translation>Die Übertragung stockt</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Connection closed before the end of the file.</source>
        <translation>Verbindung vor dem Ende der Datei geschlossen.</translation>
    </message>
    <message>
        <source>%1; trying again in %2 (attempt %3 of %4)</source>
        <translation>%1; neuer Versuch in %2 (Versuch %3 von %4)</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>Could not create the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>„%1“ konnte nicht nach „%2“ verschoben werden: %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message numerus="yes">
        <source>The game closed after %n second(s) (exit code %1), so it did not start properly.</source>
        <translation>
            <numerusform>Das Spiel hat sich nach %n Sekunde geschlossen (Exit-Code %1); es ist nicht richtig gestartet.</numerusform>
            <numerusform>Das Spiel hat sich nach %n Sekunden geschlossen (Exit-Code %1); es ist nicht richtig gestartet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game stopped unexpectedly after %n second(s) (exit code %1).</source>
        <translation>
            <numerusform>Das Spiel wurde nach %n Sekunde unerwartet beendet (Exit-Code %1).</numerusform>
            <numerusform>Das Spiel wurde nach %n Sekunden unerwartet beendet (Exit-Code %1).</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>Spiel wird gestartet…</translation>
    </message>
    <message>
        <source>Starting: Godot %1</source>
        <translation>Start: Godot %1</translation>
    </message>
    <message>
        <source>The game is open</source>
        <translation>Das Spiel ist geöffnet</translation>
    </message>
    <message>
        <source>Could not start the engine: %1</source>
        <translation>Die Engine konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>The game is not responding</source>
        <translation>Das Spiel reagiert nicht</translation>
    </message>
    <message>
        <source>Force it to stop? Unsaved progress may be lost.</source>
        <translation>Spiel zwangsweise stoppen? Nicht gespeicherter Fortschritt kann verloren gehen.</translation>
    </message>
    <message>
        <source>Force Stop</source>
        <translation>Stopp erzwingen</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Warten</translation>
    </message>
    <message>
        <source>Game stopped</source>
        <translation>Spiel gestoppt</translation>
    </message>
    <message>
        <source>Game closed normally</source>
        <translation>Spiel normal beendet</translation>
    </message>
    <message>
        <source>The game&apos;s scripts reported errors. The log below shows where.</source>
        <translation>Die Skripte des Spiels haben Fehler gemeldet. Das Protokoll unten zeigt, wo.</translation>
    </message>
    <message>
        <source>The last lines of the log below may show why.</source>
        <translation>Die letzten Zeilen des Protokolls unten zeigen vielleicht, warum.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>Why the game ended, then what may help: two sentences (Chinese joins them without a space).</extracomment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>GraphicsChoice</name>
    <message>
        <source>%1 (also with compatibility graphics)</source>
        <translation>%1 (auch mit Kompatibilitätsgrafik)</translation>
    </message>
</context>
<context>
    <name>HostPlatform</name>
    <message>
        <source>The graphics system reported a problem. The game may need a faster Mac or a newer macOS.</source>
        <translation>Das Grafiksystem hat ein Problem gemeldet. Das Spiel braucht vielleicht einen schnelleren Mac oder ein neueres macOS.</translation>
    </message>
    <message>
        <source>The graphics system reported a problem. The game may need a faster graphics card or newer graphics drivers.</source>
        <translation>Das Grafiksystem hat ein Problem gemeldet. Das Spiel braucht vielleicht eine schnellere Grafikkarte oder neuere Grafiktreiber.</translation>
    </message>
</context>
<context>
    <name>HttpStatusError</name>
    <message>
        <source>The server answered with status %1 for the download.</source>
        <translation>Der Server antwortete beim Download mit Status %1.</translation>
    </message>
    <message>
        <source>The server answered with status %1 for %2.</source>
        <translation>Der Server antwortete mit Status %1 für %2.</translation>
    </message>
</context>
<context>
    <name>LineListView</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the log</source>
        <translation>Protokoll kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Noch nichts.</translation>
    </message>
    <message>
        <source>Show Log Files</source>
        <translation>Protokolldateien zeigen</translation>
    </message>
    <message>
        <source>Show the log files of the last runs</source>
        <translation>Die Protokolldateien der letzten Starts zeigen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>Remove the game and the engine?</source>
        <translation>Spiel und Engine entfernen?</translation>
    </message>
    <message>
        <source>This frees %1. Your saved games (in Godot&apos;s own folder) are kept.</source>
        <translation>Dadurch werden %1 frei. Deine Spielstände (im eigenen Ordner von Godot) bleiben erhalten.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Nothing downloaded yet</source>
        <translation>Noch nichts heruntergeladen</translation>
    </message>
    <message>
        <source>Press Play first; the files will then appear here.</source>
        <translation>Drücke zuerst auf „Spielen“; dann erscheinen die Dateien hier.</translation>
    </message>
    <message>
        <source>No saves yet</source>
        <translation>Noch keine Spielstände</translation>
    </message>
    <message>
        <source>Godot creates its save folder the first time the game saves something.</source>
        <translation>Godot legt seinen Ordner für Spielstände an, sobald das Spiel zum ersten Mal etwas speichert.</translation>
    </message>
</context>
<context>
    <name>Metainfo</name>
    <message>
        <source>Tarvel</source>
        <translation>Tarvel</translation>
    </message>
    <message>
        <source>Download, set up and play the strategy game Tarvel</source>
        <translation>Das Strategiespiel Tarvel herunterladen, einrichten und spielen</translation>
    </message>
    <message>
        <source>A one-window launcher for Tarvel, an open-source real-time strategy game made with the Godot engine. Press Play: the launcher downloads the game and the Godot version it needs, checks the engine against its official checksums, prepares the game once and starts it in its own window.</source>
        <translation>Ein Launcher mit nur einem Fenster für Tarvel, ein quelloffenes Echtzeitstrategiespiel, das mit der Godot-Engine entwickelt wurde. Drücke auf „Spielen“: Der Launcher lädt das Spiel und die benötigte Godot-Version herunter, prüft die Engine anhand ihrer offiziellen Prüfsummen, richtet das Spiel einmalig ein und startet es in einem eigenen Fenster.</translation>
    </message>
    <message>
        <source>When the game ends early, the launcher explains in plain words what went wrong and shows the last lines of its output. Nothing is sent anywhere except those downloads.</source>
        <translation>Endet das Spiel vorzeitig, erklärt der Launcher in einfachen Worten, was schiefgelaufen ist, und zeigt die letzten Zeilen seiner Ausgabe. Abgesehen von diesen Downloads wird nichts übertragen.</translation>
    </message>
</context>
<context>
    <name>NetworkFailure</name>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>Der Proxy %1 ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The proxy %1 needs a user name and password.</source>
        <translation>Der Proxy %1 verlangt einen Benutzernamen und ein Passwort.</translation>
    </message>
    <message>
        <source>The proxy %1 refused the connection.</source>
        <translation>Der Proxy %1 hat die Verbindung abgelehnt.</translation>
    </message>
    <message>
        <source>Could not reach %1. Check the internet connection, then press Play again.</source>
        <translation>%1 ist nicht erreichbar. Prüfe die Internetverbindung und drücke dann noch einmal auf „Spielen“.</translation>
    </message>
    <message>
        <source>The secure connection to %1 failed: %2</source>
        <translation>Die sichere Verbindung zu %1 ist fehlgeschlagen: %2</translation>
    </message>
</context>
<context>
    <name>PartialDownload</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).</source>
        <translation>Dies ist ein 3D-Spiel: Es läuft am besten auf einem schnellen Mac (Apple Silicon empfohlen).</translation>
    </message>
    <message>
        <source>This is a 3D game: it runs best on a fast computer with a dedicated graphics card.</source>
        <translation>Dies ist ein 3D-Spiel: Es läuft am besten auf einem schnellen Computer mit eigener Grafikkarte.</translation>
    </message>
    <message>
        <source>Reveal in Finder</source>
        <translation>Im Finder zeigen</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung zeigen</translation>
    </message>
</context>
<context>
    <name>PlayArea</name>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Downloads the game and the Godot engine once, about 110 MB. Nothing to type.</source>
        <translation>Lädt das Spiel und die Godot-Engine einmalig herunter, etwa 110&#xa0;MB. Keine Eingaben nötig.</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>noch etwa %1&#xa0;s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>noch etwa %1&#xa0;min</translation>
    </message>
    <message>
        <source>%1 of %2 (%3 %)</source>
        <translation>%1 von %2 (%3&#xa0;%)</translation>
    </message>
    <message>
        <source>Waiting for the server…</source>
        <translation>Warte auf den Server…</translation>
    </message>
</context>
<context>
    <name>ProjectInfo</name>
    <message>
        <source>Open source real-time strategy game made with Godot 4.</source>
        <translation>Quelloffenes Echtzeitstrategiespiel, entwickelt mit Godot 4.</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>MIT-Lizenz</translation>
    </message>
</context>
<context>
    <name>RepoDownloader</name>
    <message>
        <source>The game needs the add-on &quot;%1&quot; from %2, which this app can only fetch from GitHub.</source>
        <translation>Das Spiel braucht das Add-on „%1“ von %2, diese App kann Add-ons aber nur von GitHub laden.</translation>
    </message>
    <message>
        <source>Internal error: bad download address.</source>
        <translation>Interner Fehler: ungültige Downloadadresse.</translation>
    </message>
    <message>
        <source>The downloaded game has no project.godot file, so it can&apos;t be started.</source>
        <translation>Das heruntergeladene Spiel hat keine Datei project.godot und kann daher nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The add-on path &quot;%1&quot; points outside the game&apos;s folder, so it was not fetched.</source>
        <translation>Der Pfad „%1“ des Add-ons zeigt aus dem Ordner des Spiels hinaus und wurde daher nicht geladen.</translation>
    </message>
    <message>
        <source>Fetching add-on %1</source>
        <translation>Add-on %1 wird geladen</translation>
    </message>
    <message>
        <source>The add-on %1 was empty.</source>
        <translation>Das Add-on %1 war leer.</translation>
    </message>
</context>
<context>
    <name>RunLogFiles</name>
    <message>
        <source>The Logs folder could not be made</source>
        <translation>Der Ordner „Logs“ konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>RunReports</name>
    <message>
        <source>This run&apos;s log could not be saved in the Logs folder: %1</source>
        <translation>Das Protokoll dieses Starts konnte nicht im Ordner „Logs“ gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Game default</source>
        <translation>Vorgabe des Spiels</translation>
    </message>
    <message>
        <source>Remove everything (frees %1)</source>
        <translation>Alles entfernen (gibt %1 frei)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Update the game (download again, keep saves)</source>
        <translation>Spiel aktualisieren (neu herunterladen, Spielstände behalten)</translation>
    </message>
    <message>
        <source>Reinstall (game and engine)</source>
        <translation>Neu installieren (Spiel und Engine)</translation>
    </message>
    <message>
        <source>Show saves</source>
        <translation>Spielstände zeigen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Windowed</source>
        <translation>Im Fenster</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Compatibility (OpenGL)</source>
        <translation>Kompatibilität (OpenGL)</translation>
    </message>
    <message>
        <source>Check the installed files</source>
        <translation>Installierte Dateien prüfen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparieren</translation>
    </message>
</context>
<context>
    <name>SetupPipeline</name>
    <message>
        <source>Step 1 of 3 · Fetching add-ons</source>
        <translation>Schritt 1 von 3 · Add-ons werden geladen</translation>
    </message>
    <message>
        <source>Game ready: %1, needs Godot %2</source>
        <translation>Spiel bereit: %1, braucht Godot %2</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>%1 (Qt: %2)</source>
        <translation>%1 (Qt: %2)</translation>
    </message>
    <message>
        <source>Step 1 of 3 · Downloading the game</source>
        <translation>Schritt 1 von 3 · Spiel wird heruntergeladen</translation>
    </message>
    <message>
        <source>Downloading the game from %1 (branch main)</source>
        <translation>Spiel wird von %1 heruntergeladen (Branch main)</translation>
    </message>
    <message>
        <source>Problem: %1</source>
        <translation>Problem: %1</translation>
    </message>
    <message>
        <source>Step 2 of 3 · %1</source>
        <translation>Schritt 2 von 3 · %1</translation>
    </message>
    <message>
        <source>Downloading Godot %1 (%2) from the official godot-builds releases</source>
        <translation>Godot %1 (%2) wird von den offiziellen godot-builds-Releases heruntergeladen</translation>
    </message>
    <message>
        <source>Step 3 of 3 · First-time setup, this can take a minute or more</source>
        <translation>Schritt 3 von 3 · Ersteinrichtung, das kann eine Minute oder länger dauern</translation>
    </message>
    <message>
        <source>Godot is importing the game&apos;s files</source>
        <translation>Godot importiert die Dateien des Spiels</translation>
    </message>
    <message>
        <source>Importing the project (first run)</source>
        <translation>Projekt wird importiert (erster Start)</translation>
    </message>
    <message>
        <source>Setup finished with exit code %1; Godot will try to import again while starting the game.</source>
        <translation>Einrichtung mit Exit-Code %1 beendet; Godot versucht den Import beim Start des Spiels erneut.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Some installed files are damaged or missing, and repairing them needs the internet connection.</source>
        <translation>Einige installierte Dateien sind beschädigt oder fehlen; zum Reparieren wird eine Internetverbindung benötigt.</translation>
    </message>
    <message>
        <source>Some files of the game were damaged or missing; installing it again</source>
        <translation>Einige Dateien des Spiels waren beschädigt oder fehlten; es wird neu installiert</translation>
    </message>
    <message>
        <source>Some files of the engine were damaged or missing; installing it again</source>
        <translation>Einige Dateien der Engine waren beschädigt oder fehlten; sie wird neu installiert</translation>
    </message>
</context>
<context>
    <name>StallWatch</name>
    <message>
        <source>The server sent nothing for %1, so the transfer was given up.</source>
        <translation>Der Server hat %1 lang nichts gesendet; die Übertragung wurde daher aufgegeben.</translation>
    </message>
    <message numerus="yes">
        <source>The server sent only %n byte(s) in %1, so the transfer was given up.</source>
        <translation>
            <numerusform>Der Server hat in %1 nur %n Byte gesendet; die Übertragung wurde daher aufgegeben.</numerusform>
            <numerusform>Der Server hat in %1 nur %n Bytes gesendet; die Übertragung wurde daher aufgegeben.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>Not downloaded</source>
        <translation>Nicht heruntergeladen</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Needs something</source>
        <translation>Etwas fehlt</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Wird eingerichtet</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Startet…</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Läuft</translation>
    </message>
</context>
<context>
    <name>StatusView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>The game is open in its own window.</source>
        <translation>Das Spiel ist in einem eigenen Fenster geöffnet.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Unzipping failed (%1 exit code %2). The download may be damaged.</source>
        <translation>Entpacken fehlgeschlagen (%1, Exit-Code %2). Der Download ist vielleicht beschädigt.</translation>
    </message>
    <message>
        <source>The download is incomplete or damaged, so it was not unpacked. Please try again.</source>
        <translation>Der Download ist unvollständig oder beschädigt und wurde daher nicht entpackt. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>„%1“ konnte nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Downloads, sets up and starts the real-time strategy game Tarvel. Press Play.</source>
        <translation>Lädt das Echtzeitstrategiespiel Tarvel herunter, richtet es ein und startet es. Drücke auf „Spielen“.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutView</name>
    <message>
        <source>About Tarvel</source>
        <translation>À propos de Tarvel</translation>
    </message>
    <message>
        <source>Based on quillon/godot-tarvel, MIT License.</source>
        <translation>Basé sur quillon/godot-tarvel, licence MIT.</translation>
    </message>
    <message>
        <source>The Godot Engine is also under the MIT License (© Juan Linietsky, Ariel Manzur and Godot Engine contributors).</source>
        <translation>Le moteur Godot est lui aussi sous licence MIT (© Juan Linietsky, Ariel Manzur et les contributeurs du moteur Godot).</translation>
    </message>
    <message>
        <source>The game belongs to its author. This app is only a launcher: it downloads the game and Godot and starts them. Nothing is sent anywhere except those downloads.</source>
        <translation>Le jeu appartient à son auteur. Cette application n’est qu’un lanceur&#xa0;: elle télécharge le jeu et Godot, puis les démarre. Rien n’est envoyé nulle part, hormis ces téléchargements.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Open the game&apos;s repository page</source>
        <translation>Ouvrir la page du dépôt du jeu</translation>
    </message>
    <message>
        <source>Game: %1
%2
Licence: %3</source>
        <translation>Jeu&#xa0;: %1
%2
Licence&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>The game is still running</source>
        <translation>Le jeu est toujours en cours</translation>
    </message>
    <message>
        <source>A download is still running</source>
        <translation>Un téléchargement est en cours</translation>
    </message>
    <message>
        <source>Quitting will close the game too.</source>
        <translation>Quitter fermera aussi le jeu.</translation>
    </message>
    <message>
        <source>Quitting will cancel it.</source>
        <translation>Quitter l’annulera.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>Laisser ouvert</translation>
    </message>
</context>
<context>
    <name>ArchiveDigest</name>
    <message>
        <source>The file is shorter than what was written to it.</source>
        <translation>Le fichier est plus court que ce qui y a été écrit.</translation>
    </message>
    <message>
        <source>The file was removed.</source>
        <translation>Le fichier a été supprimé.</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Show log</source>
        <translation>Afficher le journal</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>ControlsBox</name>
    <message>
        <source>Controls</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>The README does not list controls: see README.</source>
        <translation>Le README ne liste pas les commandes&#xa0;: voir le README.</translation>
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
        <translation>Lanceur de jeu</translation>
    </message>
    <message>
        <source>Download, set up and play the real-time strategy game Tarvel</source>
        <translation>Télécharger, configurer et jouer au jeu de stratégie en temps réel Tarvel</translation>
    </message>
    <message>
        <source>strategy;RTS;Godot;launcher;</source>
        <extracomment>Search words of the application menu, each followed by a semicolon, without spaces.</extracomment>
        <translation>stratégie;temps réel;RTS;Godot;lanceur;</translation>
    </message>
</context>
<context>
    <name>DiskSpace</name>
    <message>
        <source>Not enough free disk space: more than %1 needed, %2 free on the disk of %3.</source>
        <translation>Espace disque insuffisant&#xa0;: plus de %1 nécessaires, %2 libres sur le disque de %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed, %2 free on the disk of %3.</source>
        <translation>Espace disque insuffisant&#xa0;: %1 nécessaires, %2 libres sur le disque de %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: more than %1 needed on the disk of %2.</source>
        <translation>Espace disque insuffisant&#xa0;: plus de %1 nécessaires sur le disque de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed on the disk of %2.</source>
        <translation>Espace disque insuffisant&#xa0;: %1 nécessaires sur le disque de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 free on the disk of %2.</source>
        <translation>Espace disque insuffisant&#xa0;: %1 libres sur le disque de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space on the disk of %1.</source>
        <translation>Espace disque insuffisant sur le disque de %1.</translation>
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
        <translation>Ce jeu a été créé avec Godot 3 (config_version %1). Cette application ne lance que des jeux Godot 4.</translation>
    </message>
    <message>
        <source>The game&apos;s project.godot does not say which Godot version it needs.</source>
        <translation>Le fichier project.godot du jeu n’indique pas de quelle version de Godot il a besoin.</translation>
    </message>
</context>
<context>
    <name>EngineInstaller</name>
    <message>
        <source>Downloading Godot %1</source>
        <translation>Téléchargement de Godot %1</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The SHA-512 digest is not available.</source>
        <translation>Le condensé SHA-512 n’est pas disponible.</translation>
    </message>
    <message>
        <source>Internal error: bad engine address.</source>
        <translation>Erreur interne&#xa0;: adresse du moteur incorrecte.</translation>
    </message>
    <message>
        <source>The Godot engine was unpacked but its program was not found inside.</source>
        <translation>Le moteur Godot a été décompressé, mais son programme est introuvable à l’intérieur.</translation>
    </message>
    <message>
        <source>Fetching the official checksums</source>
        <translation>Récupération des sommes de contrôle officielles</translation>
    </message>
    <message>
        <source>The official checksum list is larger than expected, so it was not read.</source>
        <translation>La liste officielle des sommes de contrôle est plus grande que prévu&#xa0;: elle n’a donc pas été lue.</translation>
    </message>
    <message>
        <source>Godot %1 was not found on the official download page (status %2).</source>
        <translation>Godot %1 est introuvable sur la page de téléchargement officielle (statut %2).</translation>
    </message>
    <message>
        <source>The official checksum list has no entry for %1.</source>
        <translation>La liste officielle des sommes de contrôle ne contient aucune entrée pour %1.</translation>
    </message>
    <message>
        <source>The resumed download did not match the official checksum; downloading all of it again.</source>
        <translation>Le téléchargement repris ne correspond pas à la somme de contrôle officielle&#xa0;; il est retéléchargé en entier.</translation>
    </message>
    <message>
        <source>The engine download did not match its official checksum, so it was thrown away. Please try again.</source>
        <translation>Le téléchargement du moteur ne correspond pas à sa somme de contrôle officielle&#xa0;: il a été supprimé. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Checksum (SHA-512) matches the official list.</source>
        <translation>La somme de contrôle (SHA-512) correspond à la liste officielle.</translation>
    </message>
    <message>
        <source>Checking the download</source>
        <translation>Vérification du téléchargement</translation>
    </message>
    <message>
        <source>Unpacking the engine</source>
        <translation>Décompression du moteur</translation>
    </message>
    <message>
        <source>Removing the macOS quarantine flag from the engine: it is a program downloaded from the internet, and without this macOS may block it or keep asking about it.</source>
        <translation>Retrait de l’attribut de quarantaine macOS du moteur&#xa0;: c’est un programme téléchargé depuis Internet, et sans cela macOS pourrait le bloquer ou demander sans cesse une confirmation.</translation>
    </message>
</context>
<context>
    <name>EngineSpec</name>
    <message>
        <source>&quot;%1&quot; is not the name of an official Godot release.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas le nom d’une version officielle de Godot.</translation>
    </message>
</context>
<context>
    <name>FailureView</name>
    <message>
        <source>Why the game ended</source>
        <translation>Pourquoi le jeu s’est arrêté</translation>
    </message>
    <message>
        <source>The game&apos;s last lines</source>
        <translation>Les dernières lignes du jeu</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy the failure report</source>
        <translation>Copier le rapport d’erreur</translation>
    </message>
    <message>
        <source>Play with compatibility graphics</source>
        <translation>Jouer en graphismes de compatibilité</translation>
    </message>
</context>
<context>
    <name>FileCheck</name>
    <message numerus="yes">
        <source>All %n installed files are intact.</source>
        <translation>
            <numerusform>Le fichier installé est intact (%n).</numerusform>
            <numerusform>Les %n fichiers installés sont intacts.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n installed files are damaged.</source>
        <translation>
            <numerusform>%1 fichier installé sur %n est endommagé.</numerusform>
            <numerusform>%1 des %n fichiers installés sont endommagés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message numerus="yes">
        <source>Connection closed after %1 of %2 byte(s).</source>
        <translation>
            <numerusform>Connexion fermée après %1 sur %2 octet.</numerusform>
            <numerusform>Connexion fermée après %1 sur %2 octets.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server answered with status %1</source>
        <translation>Le serveur a répondu avec le statut %1</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Connexion perdue</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Connexion refusée</translation>
    </message>
    <message>
        <source>The transfer stalled</source>
        <translation>Le transfert est bloqué</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d’écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Connection closed before the end of the file.</source>
        <translation>Connexion fermée avant la fin du fichier.</translation>
    </message>
    <message>
        <source>%1; trying again in %2 (attempt %3 of %4)</source>
        <translation>%1&#xa0;; nouvelle tentative dans %2 (tentative %3 sur %4)</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>Could not create the folder &quot;%1&quot;: %2</source>
        <translation>Impossible de créer le dossier «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>Impossible de déplacer «&#xa0;%1&#xa0;» vers «&#xa0;%2&#xa0;»&#xa0;: %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n’est pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message numerus="yes">
        <source>The game closed after %n second(s) (exit code %1), so it did not start properly.</source>
        <translation>
            <numerusform>Le jeu s’est fermé après %n seconde (code de sortie %1)&#xa0;: il n’a donc pas démarré correctement.</numerusform>
            <numerusform>Le jeu s’est fermé après %n secondes (code de sortie %1)&#xa0;: il n’a donc pas démarré correctement.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game stopped unexpectedly after %n second(s) (exit code %1).</source>
        <translation>
            <numerusform>Le jeu s’est arrêté de manière inattendue après %n seconde (code de sortie %1).</numerusform>
            <numerusform>Le jeu s’est arrêté de manière inattendue après %n secondes (code de sortie %1).</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>Démarrage du jeu…</translation>
    </message>
    <message>
        <source>Starting: Godot %1</source>
        <translation>Démarrage&#xa0;: Godot %1</translation>
    </message>
    <message>
        <source>The game is open</source>
        <translation>Le jeu est ouvert</translation>
    </message>
    <message>
        <source>Could not start the engine: %1</source>
        <translation>Impossible de démarrer le moteur&#xa0;: %1</translation>
    </message>
    <message>
        <source>The game is not responding</source>
        <translation>Le jeu ne répond pas</translation>
    </message>
    <message>
        <source>Force it to stop? Unsaved progress may be lost.</source>
        <translation>Forcer son arrêt&#xa0;? La progression non sauvegardée peut être perdue.</translation>
    </message>
    <message>
        <source>Force Stop</source>
        <translation>Forcer l’arrêt</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendre</translation>
    </message>
    <message>
        <source>Game stopped</source>
        <translation>Jeu arrêté</translation>
    </message>
    <message>
        <source>Game closed normally</source>
        <translation>Jeu fermé normalement</translation>
    </message>
    <message>
        <source>The game&apos;s scripts reported errors. The log below shows where.</source>
        <translation>Les scripts du jeu ont signalé des erreurs. Le journal ci-dessous indique où.</translation>
    </message>
    <message>
        <source>The last lines of the log below may show why.</source>
        <translation>Les dernières lignes du journal ci-dessous peuvent indiquer pourquoi.</translation>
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
        <translation>%1 (aussi en graphismes de compatibilité)</translation>
    </message>
</context>
<context>
    <name>HostPlatform</name>
    <message>
        <source>The graphics system reported a problem. The game may need a faster Mac or a newer macOS.</source>
        <translation>Le système graphique a signalé un problème. Le jeu a peut-être besoin d’un Mac plus rapide ou d’une version plus récente de macOS.</translation>
    </message>
    <message>
        <source>The graphics system reported a problem. The game may need a faster graphics card or newer graphics drivers.</source>
        <translation>Le système graphique a signalé un problème. Le jeu a peut-être besoin d’une carte graphique plus rapide ou de pilotes graphiques plus récents.</translation>
    </message>
</context>
<context>
    <name>HttpStatusError</name>
    <message>
        <source>The server answered with status %1 for the download.</source>
        <translation>Le serveur a répondu avec le statut %1 pour le téléchargement.</translation>
    </message>
    <message>
        <source>The server answered with status %1 for %2.</source>
        <translation>Le serveur a répondu avec le statut %1 pour %2.</translation>
    </message>
</context>
<context>
    <name>LineListView</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy the log</source>
        <translation>Copier le journal</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Rien pour l’instant.</translation>
    </message>
    <message>
        <source>Show Log Files</source>
        <translation>Afficher les journaux</translation>
    </message>
    <message>
        <source>Show the log files of the last runs</source>
        <translation>Afficher les fichiers journaux des dernières parties</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>Remove the game and the engine?</source>
        <translation>Supprimer le jeu et le moteur&#xa0;?</translation>
    </message>
    <message>
        <source>This frees %1. Your saved games (in Godot&apos;s own folder) are kept.</source>
        <translation>Cela libère %1. Vos sauvegardes (dans le dossier propre à Godot) sont conservées.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Nothing downloaded yet</source>
        <translation>Rien n’a encore été téléchargé</translation>
    </message>
    <message>
        <source>Press Play first; the files will then appear here.</source>
        <translation>Appuyez d’abord sur «&#xa0;Jouer&#xa0;»&#xa0;; les fichiers apparaîtront ensuite ici.</translation>
    </message>
    <message>
        <source>No saves yet</source>
        <translation>Aucune sauvegarde pour l’instant</translation>
    </message>
    <message>
        <source>Godot creates its save folder the first time the game saves something.</source>
        <translation>Godot crée son dossier de sauvegardes la première fois que le jeu enregistre quelque chose.</translation>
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
        <translation>Télécharger, configurer et jouer au jeu de stratégie Tarvel</translation>
    </message>
    <message>
        <source>A one-window launcher for Tarvel, an open-source real-time strategy game made with the Godot engine. Press Play: the launcher downloads the game and the Godot version it needs, checks the engine against its official checksums, prepares the game once and starts it in its own window.</source>
        <translation>Un lanceur en une seule fenêtre pour Tarvel, un jeu de stratégie en temps réel open source créé avec le moteur Godot. Appuyez sur «&#xa0;Jouer&#xa0;»&#xa0;: le lanceur télécharge le jeu et la version de Godot dont il a besoin, vérifie le moteur grâce à ses sommes de contrôle officielles, prépare le jeu une fois pour toutes et le lance dans sa propre fenêtre.</translation>
    </message>
    <message>
        <source>When the game ends early, the launcher explains in plain words what went wrong and shows the last lines of its output. Nothing is sent anywhere except those downloads.</source>
        <translation>Lorsque le jeu s’arrête prématurément, le lanceur explique simplement ce qui s’est mal passé et affiche les dernières lignes de sa sortie. Rien n’est envoyé nulle part, hormis ces téléchargements.</translation>
    </message>
</context>
<context>
    <name>NetworkFailure</name>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>Le proxy %1 est injoignable.</translation>
    </message>
    <message>
        <source>The proxy %1 needs a user name and password.</source>
        <translation>Le proxy %1 demande un nom d’utilisateur et un mot de passe.</translation>
    </message>
    <message>
        <source>The proxy %1 refused the connection.</source>
        <translation>Le proxy %1 a refusé la connexion.</translation>
    </message>
    <message>
        <source>Could not reach %1. Check the internet connection, then press Play again.</source>
        <translation>Impossible de joindre %1. Vérifiez la connexion Internet, puis appuyez à nouveau sur «&#xa0;Jouer&#xa0;».</translation>
    </message>
    <message>
        <source>The secure connection to %1 failed: %2</source>
        <translation>La connexion sécurisée à %1 a échoué&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>PartialDownload</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d’écrire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).</source>
        <translation>C’est un jeu en 3D&#xa0;: il fonctionne mieux sur un Mac rapide (Apple Silicon recommandé).</translation>
    </message>
    <message>
        <source>This is a 3D game: it runs best on a fast computer with a dedicated graphics card.</source>
        <translation>C’est un jeu en 3D&#xa0;: il fonctionne mieux sur un ordinateur rapide doté d’une carte graphique dédiée.</translation>
    </message>
    <message>
        <source>Reveal in Finder</source>
        <translation>Afficher dans le Finder</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>PlayArea</name>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Downloads the game and the Godot engine once, about 110 MB. Nothing to type.</source>
        <translation>Télécharge une seule fois le jeu et le moteur Godot, environ 110&#xa0;Mo. Rien à saisir.</translation>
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
        <translation>environ %1&#xa0;s restantes</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>environ %1&#xa0;min restantes</translation>
    </message>
    <message>
        <source>%1 of %2 (%3 %)</source>
        <translation>%1 sur %2 (%3&#xa0;%)</translation>
    </message>
    <message>
        <source>Waiting for the server…</source>
        <translation>En attente du serveur…</translation>
    </message>
</context>
<context>
    <name>ProjectInfo</name>
    <message>
        <source>Open source real-time strategy game made with Godot 4.</source>
        <translation>Jeu de stratégie en temps réel open source créé avec Godot 4.</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>Licence MIT</translation>
    </message>
</context>
<context>
    <name>RepoDownloader</name>
    <message>
        <source>The game needs the add-on &quot;%1&quot; from %2, which this app can only fetch from GitHub.</source>
        <translation>Le jeu a besoin de l’extension «&#xa0;%1&#xa0;» provenant de %2, mais cette application ne peut récupérer des extensions que depuis GitHub.</translation>
    </message>
    <message>
        <source>Internal error: bad download address.</source>
        <translation>Erreur interne&#xa0;: adresse de téléchargement incorrecte.</translation>
    </message>
    <message>
        <source>The downloaded game has no project.godot file, so it can&apos;t be started.</source>
        <translation>Le jeu téléchargé n’a pas de fichier project.godot&#xa0;: il ne peut donc pas être lancé.</translation>
    </message>
    <message>
        <source>The add-on path &quot;%1&quot; points outside the game&apos;s folder, so it was not fetched.</source>
        <translation>Le chemin de l’extension «&#xa0;%1&#xa0;» pointe hors du dossier du jeu&#xa0;: elle n’a donc pas été récupérée.</translation>
    </message>
    <message>
        <source>Fetching add-on %1</source>
        <translation>Récupération de l’extension %1</translation>
    </message>
    <message>
        <source>The add-on %1 was empty.</source>
        <translation>L’extension %1 était vide.</translation>
    </message>
</context>
<context>
    <name>RunLogFiles</name>
    <message>
        <source>The Logs folder could not be made</source>
        <translation>Le dossier «&#xa0;Logs&#xa0;» n’a pas pu être créé</translation>
    </message>
</context>
<context>
    <name>RunReports</name>
    <message>
        <source>This run&apos;s log could not be saved in the Logs folder: %1</source>
        <translation>Le journal de cette partie n’a pas pu être enregistré dans le dossier «&#xa0;Logs&#xa0;»&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Game default</source>
        <translation>Valeur par défaut du jeu</translation>
    </message>
    <message>
        <source>Remove everything (frees %1)</source>
        <translation>Tout supprimer (libère %1)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Update the game (download again, keep saves)</source>
        <translation>Mettre à jour le jeu (retélécharger, garder les sauvegardes)</translation>
    </message>
    <message>
        <source>Reinstall (game and engine)</source>
        <translation>Réinstaller (jeu et moteur)</translation>
    </message>
    <message>
        <source>Show saves</source>
        <translation>Afficher les sauvegardes</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Windowed</source>
        <translation>Fenêtré</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Graphismes</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Compatibility (OpenGL)</source>
        <translation>Compatibilité (OpenGL)</translation>
    </message>
    <message>
        <source>Check the installed files</source>
        <translation>Vérifier les fichiers installés</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Réparer</translation>
    </message>
</context>
<context>
    <name>SetupPipeline</name>
    <message>
        <source>Step 1 of 3 · Fetching add-ons</source>
        <translation>Étape 1 sur 3 · Récupération des extensions</translation>
    </message>
    <message>
        <source>Game ready: %1, needs Godot %2</source>
        <translation>Jeu prêt&#xa0;: %1, nécessite Godot %2</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Une erreur inconnue s’est produite.</translation>
    </message>
    <message>
        <source>%1 (Qt: %2)</source>
        <translation>%1 (Qt&#xa0;: %2)</translation>
    </message>
    <message>
        <source>Step 1 of 3 · Downloading the game</source>
        <translation>Étape 1 sur 3 · Téléchargement du jeu</translation>
    </message>
    <message>
        <source>Downloading the game from %1 (branch main)</source>
        <translation>Téléchargement du jeu depuis %1 (branche main)</translation>
    </message>
    <message>
        <source>Problem: %1</source>
        <translation>Problème&#xa0;: %1</translation>
    </message>
    <message>
        <source>Step 2 of 3 · %1</source>
        <translation>Étape 2 sur 3 · %1</translation>
    </message>
    <message>
        <source>Downloading Godot %1 (%2) from the official godot-builds releases</source>
        <translation>Téléchargement de Godot %1 (%2) depuis les versions officielles de godot-builds</translation>
    </message>
    <message>
        <source>Step 3 of 3 · First-time setup, this can take a minute or more</source>
        <translation>Étape 3 sur 3 · Première configuration, cela peut prendre une minute ou plus</translation>
    </message>
    <message>
        <source>Godot is importing the game&apos;s files</source>
        <translation>Godot importe les fichiers du jeu</translation>
    </message>
    <message>
        <source>Importing the project (first run)</source>
        <translation>Importation du projet (premier lancement)</translation>
    </message>
    <message>
        <source>Setup finished with exit code %1; Godot will try to import again while starting the game.</source>
        <translation>La configuration s’est terminée avec le code de sortie %1&#xa0;; Godot réessaiera l’importation au démarrage du jeu.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Some installed files are damaged or missing, and repairing them needs the internet connection.</source>
        <translation>Certains fichiers installés sont endommagés ou manquants, et leur réparation nécessite une connexion Internet.</translation>
    </message>
    <message>
        <source>Some files of the game were damaged or missing; installing it again</source>
        <translation>Certains fichiers du jeu étaient endommagés ou manquants&#xa0;; nouvelle installation du jeu</translation>
    </message>
    <message>
        <source>Some files of the engine were damaged or missing; installing it again</source>
        <translation>Certains fichiers du moteur étaient endommagés ou manquants&#xa0;; nouvelle installation du moteur</translation>
    </message>
</context>
<context>
    <name>StallWatch</name>
    <message>
        <source>The server sent nothing for %1, so the transfer was given up.</source>
        <translation>Le serveur n’a rien envoyé pendant %1&#xa0;: le transfert a donc été abandonné.</translation>
    </message>
    <message numerus="yes">
        <source>The server sent only %n byte(s) in %1, so the transfer was given up.</source>
        <translation>
            <numerusform>Le serveur n’a envoyé que %n octet en %1&#xa0;: le transfert a donc été abandonné.</numerusform>
            <numerusform>Le serveur n’a envoyé que %n octets en %1&#xa0;: le transfert a donc été abandonné.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>Not downloaded</source>
        <translation>Non téléchargé</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Needs something</source>
        <translation>Action requise</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>En jeu</translation>
    </message>
</context>
<context>
    <name>StatusView</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>The game is open in its own window.</source>
        <translation>Le jeu est ouvert dans sa propre fenêtre.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Unzipping failed (%1 exit code %2). The download may be damaged.</source>
        <translation>La décompression a échoué (%1, code de sortie %2). Le téléchargement est peut-être endommagé.</translation>
    </message>
    <message>
        <source>The download is incomplete or damaged, so it was not unpacked. Please try again.</source>
        <translation>Le téléchargement est incomplet ou endommagé&#xa0;: il n’a donc pas été décompressé. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Downloads, sets up and starts the real-time strategy game Tarvel. Press Play.</source>
        <translation>Télécharge, configure et lance le jeu de stratégie en temps réel Tarvel. Appuyez sur «&#xa0;Jouer&#xa0;».</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutView</name>
    <message>
        <source>About Tarvel</source>
        <translation>Acerca de Tarvel</translation>
    </message>
    <message>
        <source>Based on quillon/godot-tarvel, MIT License.</source>
        <translation>Basado en quillon/godot-tarvel, licencia MIT.</translation>
    </message>
    <message>
        <source>The Godot Engine is also under the MIT License (© Juan Linietsky, Ariel Manzur and Godot Engine contributors).</source>
        <translation>El motor Godot también está bajo la licencia MIT (© Juan Linietsky, Ariel Manzur y los colaboradores de Godot Engine).</translation>
    </message>
    <message>
        <source>The game belongs to its author. This app is only a launcher: it downloads the game and Godot and starts them. Nothing is sent anywhere except those downloads.</source>
        <translation>El juego pertenece a su autor. Esta aplicación es solo un lanzador: descarga el juego y Godot y los inicia. No se envía nada a ningún sitio, salvo esas descargas.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Open the game&apos;s repository page</source>
        <translation>Abrir la página del repositorio del juego</translation>
    </message>
    <message>
        <source>Game: %1
%2
Licence: %3</source>
        <translation>Juego: %1
%2
Licencia: %3</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>The game is still running</source>
        <translation>El juego sigue en marcha</translation>
    </message>
    <message>
        <source>A download is still running</source>
        <translation>Hay una descarga en curso</translation>
    </message>
    <message>
        <source>Quitting will close the game too.</source>
        <translation>Al salir también se cerrará el juego.</translation>
    </message>
    <message>
        <source>Quitting will cancel it.</source>
        <translation>Al salir se cancelará.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>Mantener abierto</translation>
    </message>
</context>
<context>
    <name>ArchiveDigest</name>
    <message>
        <source>The file is shorter than what was written to it.</source>
        <translation>El archivo es más corto que lo que se escribió en él.</translation>
    </message>
    <message>
        <source>The file was removed.</source>
        <translation>El archivo se eliminó.</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Show log</source>
        <translation>Mostrar registro</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>ControlsBox</name>
    <message>
        <source>Controls</source>
        <translation>Controles</translation>
    </message>
    <message>
        <source>The README does not list controls: see README.</source>
        <translation>El README no indica los controles: consulta el README.</translation>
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
        <translation>Lanzador de juegos</translation>
    </message>
    <message>
        <source>Download, set up and play the real-time strategy game Tarvel</source>
        <translation>Descarga, configura y juega al juego de estrategia en tiempo real Tarvel</translation>
    </message>
    <message>
        <source>strategy;RTS;Godot;launcher;</source>
        <extracomment>Search words of the application menu, each followed by a semicolon, without spaces.</extracomment>
        <translation>estrategia;tiempo real;RTS;Godot;lanzador;</translation>
    </message>
</context>
<context>
    <name>DiskSpace</name>
    <message>
        <source>Not enough free disk space: more than %1 needed, %2 free on the disk of %3.</source>
        <translation>No hay suficiente espacio libre en disco: se necesitan más de %1 y hay %2 libres en el disco de %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed, %2 free on the disk of %3.</source>
        <translation>No hay suficiente espacio libre en disco: se necesitan %1 y hay %2 libres en el disco de %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: more than %1 needed on the disk of %2.</source>
        <translation>No hay suficiente espacio libre en disco: se necesitan más de %1 en el disco de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed on the disk of %2.</source>
        <translation>No hay suficiente espacio libre en disco: se necesitan %1 en el disco de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 free on the disk of %2.</source>
        <translation>No hay suficiente espacio libre en disco: hay %1 libres en el disco de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space on the disk of %1.</source>
        <translation>No hay suficiente espacio libre en el disco de %1.</translation>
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
        <translation>Este juego se creó con Godot 3 (config_version %1). Esta aplicación solo ejecuta juegos de Godot 4.</translation>
    </message>
    <message>
        <source>The game&apos;s project.godot does not say which Godot version it needs.</source>
        <translation>El archivo project.godot del juego no indica qué versión de Godot necesita.</translation>
    </message>
</context>
<context>
    <name>EngineInstaller</name>
    <message>
        <source>Downloading Godot %1</source>
        <translation>Descargando Godot %1</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>No se pudo leer «%1»: %2</translation>
    </message>
    <message>
        <source>The SHA-512 digest is not available.</source>
        <translation>El resumen SHA-512 no está disponible.</translation>
    </message>
    <message>
        <source>Internal error: bad engine address.</source>
        <translation>Error interno: dirección del motor no válida.</translation>
    </message>
    <message>
        <source>The Godot engine was unpacked but its program was not found inside.</source>
        <translation>El motor Godot se descomprimió, pero no se encontró su programa dentro.</translation>
    </message>
    <message>
        <source>Fetching the official checksums</source>
        <translation>Obteniendo las sumas de comprobación oficiales</translation>
    </message>
    <message>
        <source>The official checksum list is larger than expected, so it was not read.</source>
        <translation>La lista oficial de sumas de comprobación es más grande de lo esperado, así que no se leyó.</translation>
    </message>
    <message>
        <source>Godot %1 was not found on the official download page (status %2).</source>
        <translation>No se encontró Godot %1 en la página oficial de descargas (estado %2).</translation>
    </message>
    <message>
        <source>The official checksum list has no entry for %1.</source>
        <translation>La lista oficial de sumas de comprobación no tiene ninguna entrada para %1.</translation>
    </message>
    <message>
        <source>The resumed download did not match the official checksum; downloading all of it again.</source>
        <translation>La descarga reanudada no coincidía con la suma de comprobación oficial; se descarga de nuevo por completo.</translation>
    </message>
    <message>
        <source>The engine download did not match its official checksum, so it was thrown away. Please try again.</source>
        <translation>La descarga del motor no coincidía con su suma de comprobación oficial, así que se descartó. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Checksum (SHA-512) matches the official list.</source>
        <translation>La suma de comprobación (SHA-512) coincide con la lista oficial.</translation>
    </message>
    <message>
        <source>Checking the download</source>
        <translation>Comprobando la descarga</translation>
    </message>
    <message>
        <source>Unpacking the engine</source>
        <translation>Descomprimiendo el motor</translation>
    </message>
    <message>
        <source>Removing the macOS quarantine flag from the engine: it is a program downloaded from the internet, and without this macOS may block it or keep asking about it.</source>
        <translation>Quitando al motor la marca de cuarentena de macOS: es un programa descargado de internet y, sin esto, macOS podría bloquearlo o preguntar por él una y otra vez.</translation>
    </message>
</context>
<context>
    <name>EngineSpec</name>
    <message>
        <source>&quot;%1&quot; is not the name of an official Godot release.</source>
        <translation>«%1» no es el nombre de una versión oficial de Godot.</translation>
    </message>
</context>
<context>
    <name>FailureView</name>
    <message>
        <source>Why the game ended</source>
        <translation>Por qué terminó el juego</translation>
    </message>
    <message>
        <source>The game&apos;s last lines</source>
        <translation>Las últimas líneas del juego</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy the failure report</source>
        <translation>Copiar el informe del error</translation>
    </message>
    <message>
        <source>Play with compatibility graphics</source>
        <translation>Jugar con gráficos de compatibilidad</translation>
    </message>
</context>
<context>
    <name>FileCheck</name>
    <message numerus="yes">
        <source>All %n installed files are intact.</source>
        <translation>
            <numerusform>El %n archivo instalado está intacto.</numerusform>
            <numerusform>Los %n archivos instalados están intactos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n installed files are damaged.</source>
        <translation>
            <numerusform>%1 de %n archivo instalado está dañado.</numerusform>
            <numerusform>%1 de %n archivos instalados están dañados.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message numerus="yes">
        <source>Connection closed after %1 of %2 byte(s).</source>
        <translation>
            <numerusform>Conexión cerrada tras %1 de %2 byte.</numerusform>
            <numerusform>Conexión cerrada tras %1 de %2 bytes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server answered with status %1</source>
        <translation>El servidor respondió con el estado %1</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Conexión perdida</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Conexión rechazada</translation>
    </message>
    <message>
        <source>The transfer stalled</source>
        <translation>La transferencia se detuvo</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>Connection closed before the end of the file.</source>
        <translation>La conexión se cerró antes del final del archivo.</translation>
    </message>
    <message>
        <source>%1; trying again in %2 (attempt %3 of %4)</source>
        <translation>%1; se reintentará en %2 (intento %3 de %4)</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>Could not create the folder &quot;%1&quot;: %2</source>
        <translation>No se pudo crear la carpeta «%1»: %2</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>No se pudo mover «%1» a «%2»: %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message numerus="yes">
        <source>The game closed after %n second(s) (exit code %1), so it did not start properly.</source>
        <translation>
            <numerusform>El juego se cerró tras %n segundo (código de salida %1), así que no se inició correctamente.</numerusform>
            <numerusform>El juego se cerró tras %n segundos (código de salida %1), así que no se inició correctamente.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game stopped unexpectedly after %n second(s) (exit code %1).</source>
        <translation>
            <numerusform>El juego se detuvo inesperadamente tras %n segundo (código de salida %1).</numerusform>
            <numerusform>El juego se detuvo inesperadamente tras %n segundos (código de salida %1).</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>Iniciando el juego…</translation>
    </message>
    <message>
        <source>Starting: Godot %1</source>
        <translation>Iniciando: Godot %1</translation>
    </message>
    <message>
        <source>The game is open</source>
        <translation>El juego está abierto</translation>
    </message>
    <message>
        <source>Could not start the engine: %1</source>
        <translation>No se pudo iniciar el motor: %1</translation>
    </message>
    <message>
        <source>The game is not responding</source>
        <translation>El juego no responde</translation>
    </message>
    <message>
        <source>Force it to stop? Unsaved progress may be lost.</source>
        <translation>¿Forzar su cierre? Se puede perder el progreso no guardado.</translation>
    </message>
    <message>
        <source>Force Stop</source>
        <translation>Forzar cierre</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Esperar</translation>
    </message>
    <message>
        <source>Game stopped</source>
        <translation>Juego detenido</translation>
    </message>
    <message>
        <source>Game closed normally</source>
        <translation>El juego se cerró con normalidad</translation>
    </message>
    <message>
        <source>The game&apos;s scripts reported errors. The log below shows where.</source>
        <translation>Los scripts del juego informaron de errores. El registro de abajo muestra dónde.</translation>
    </message>
    <message>
        <source>The last lines of the log below may show why.</source>
        <translation>Las últimas líneas del registro de abajo pueden indicar por qué.</translation>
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
        <translation>%1 (también con gráficos de compatibilidad)</translation>
    </message>
</context>
<context>
    <name>HostPlatform</name>
    <message>
        <source>The graphics system reported a problem. The game may need a faster Mac or a newer macOS.</source>
        <translation>El sistema gráfico informó de un problema. Puede que el juego necesite un Mac más rápido o un macOS más reciente.</translation>
    </message>
    <message>
        <source>The graphics system reported a problem. The game may need a faster graphics card or newer graphics drivers.</source>
        <translation>El sistema gráfico informó de un problema. Puede que el juego necesite una tarjeta gráfica más rápida o controladores gráficos más recientes.</translation>
    </message>
</context>
<context>
    <name>HttpStatusError</name>
    <message>
        <source>The server answered with status %1 for the download.</source>
        <translation>El servidor respondió con el estado %1 a la descarga.</translation>
    </message>
    <message>
        <source>The server answered with status %1 for %2.</source>
        <translation>El servidor respondió con el estado %1 para %2.</translation>
    </message>
</context>
<context>
    <name>LineListView</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy the log</source>
        <translation>Copiar el registro</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Nada todavía.</translation>
    </message>
    <message>
        <source>Show Log Files</source>
        <translation>Mostrar los registros</translation>
    </message>
    <message>
        <source>Show the log files of the last runs</source>
        <translation>Mostrar los archivos de registro de las últimas partidas</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>Remove the game and the engine?</source>
        <translation>¿Eliminar el juego y el motor?</translation>
    </message>
    <message>
        <source>This frees %1. Your saved games (in Godot&apos;s own folder) are kept.</source>
        <translation>Esto libera %1. Tus partidas guardadas (en la carpeta propia de Godot) se conservan.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Nothing downloaded yet</source>
        <translation>Todavía no se ha descargado nada</translation>
    </message>
    <message>
        <source>Press Play first; the files will then appear here.</source>
        <translation>Pulsa primero «Jugar»; después los archivos aparecerán aquí.</translation>
    </message>
    <message>
        <source>No saves yet</source>
        <translation>Todavía no hay partidas guardadas</translation>
    </message>
    <message>
        <source>Godot creates its save folder the first time the game saves something.</source>
        <translation>Godot crea su carpeta de partidas guardadas la primera vez que el juego guarda algo.</translation>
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
        <translation>Descarga, configura y juega al juego de estrategia Tarvel</translation>
    </message>
    <message>
        <source>A one-window launcher for Tarvel, an open-source real-time strategy game made with the Godot engine. Press Play: the launcher downloads the game and the Godot version it needs, checks the engine against its official checksums, prepares the game once and starts it in its own window.</source>
        <translation>Un lanzador de una sola ventana para Tarvel, un juego de estrategia en tiempo real de código abierto hecho con el motor Godot. Pulsa «Jugar»: el lanzador descarga el juego y la versión de Godot que necesita, comprueba el motor con sus sumas de comprobación oficiales, prepara el juego una sola vez y lo inicia en su propia ventana.</translation>
    </message>
    <message>
        <source>When the game ends early, the launcher explains in plain words what went wrong and shows the last lines of its output. Nothing is sent anywhere except those downloads.</source>
        <translation>Cuando el juego termina antes de tiempo, el lanzador explica con palabras sencillas qué ha fallado y muestra las últimas líneas de su salida. No se envía nada a ningún sitio, salvo esas descargas.</translation>
    </message>
</context>
<context>
    <name>NetworkFailure</name>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>No se pudo conectar con el proxy %1.</translation>
    </message>
    <message>
        <source>The proxy %1 needs a user name and password.</source>
        <translation>El proxy %1 necesita un nombre de usuario y una contraseña.</translation>
    </message>
    <message>
        <source>The proxy %1 refused the connection.</source>
        <translation>El proxy %1 rechazó la conexión.</translation>
    </message>
    <message>
        <source>Could not reach %1. Check the internet connection, then press Play again.</source>
        <translation>No se pudo conectar con %1. Comprueba la conexión a internet y vuelve a pulsar «Jugar».</translation>
    </message>
    <message>
        <source>The secure connection to %1 failed: %2</source>
        <translation>Falló la conexión segura con %1: %2</translation>
    </message>
</context>
<context>
    <name>PartialDownload</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).</source>
        <translation>Es un juego en 3D: funciona mejor en un Mac rápido (se recomienda Apple Silicon).</translation>
    </message>
    <message>
        <source>This is a 3D game: it runs best on a fast computer with a dedicated graphics card.</source>
        <translation>Es un juego en 3D: funciona mejor en un equipo rápido con tarjeta gráfica dedicada.</translation>
    </message>
    <message>
        <source>Reveal in Finder</source>
        <translation>Mostrar en el Finder</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>PlayArea</name>
    <message>
        <source>Play</source>
        <translation>Jugar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Downloads the game and the Godot engine once, about 110 MB. Nothing to type.</source>
        <translation>Descarga una sola vez el juego y el motor Godot, unos 110&#xa0;MB. No hay que escribir nada.</translation>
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
        <translation>quedan unos %1&#xa0;s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>quedan unos %1&#xa0;min</translation>
    </message>
    <message>
        <source>%1 of %2 (%3 %)</source>
        <translation>%1 de %2 (%3&#xa0;%)</translation>
    </message>
    <message>
        <source>Waiting for the server…</source>
        <translation>Esperando al servidor…</translation>
    </message>
</context>
<context>
    <name>ProjectInfo</name>
    <message>
        <source>Open source real-time strategy game made with Godot 4.</source>
        <translation>Juego de estrategia en tiempo real de código abierto hecho con Godot 4.</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>Licencia MIT</translation>
    </message>
</context>
<context>
    <name>RepoDownloader</name>
    <message>
        <source>The game needs the add-on &quot;%1&quot; from %2, which this app can only fetch from GitHub.</source>
        <translation>El juego necesita el complemento «%1» de %2, pero esta aplicación solo puede obtenerlos de GitHub.</translation>
    </message>
    <message>
        <source>Internal error: bad download address.</source>
        <translation>Error interno: dirección de descarga no válida.</translation>
    </message>
    <message>
        <source>The downloaded game has no project.godot file, so it can&apos;t be started.</source>
        <translation>El juego descargado no tiene archivo project.godot, así que no se puede iniciar.</translation>
    </message>
    <message>
        <source>The add-on path &quot;%1&quot; points outside the game&apos;s folder, so it was not fetched.</source>
        <translation>La ruta del complemento «%1» apunta fuera de la carpeta del juego, así que no se obtuvo.</translation>
    </message>
    <message>
        <source>Fetching add-on %1</source>
        <translation>Obteniendo el complemento %1</translation>
    </message>
    <message>
        <source>The add-on %1 was empty.</source>
        <translation>El complemento %1 estaba vacío.</translation>
    </message>
</context>
<context>
    <name>RunLogFiles</name>
    <message>
        <source>The Logs folder could not be made</source>
        <translation>No se pudo crear la carpeta «Logs»</translation>
    </message>
</context>
<context>
    <name>RunReports</name>
    <message>
        <source>This run&apos;s log could not be saved in the Logs folder: %1</source>
        <translation>No se pudo guardar el registro de esta partida en la carpeta «Logs»: %1</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Game default</source>
        <translation>Predeterminada del juego</translation>
    </message>
    <message>
        <source>Remove everything (frees %1)</source>
        <translation>Eliminar todo (libera %1)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Update the game (download again, keep saves)</source>
        <translation>Actualizar el juego (descargar de nuevo, conservar partidas)</translation>
    </message>
    <message>
        <source>Reinstall (game and engine)</source>
        <translation>Reinstalar (juego y motor)</translation>
    </message>
    <message>
        <source>Show saves</source>
        <translation>Mostrar partidas guardadas</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Windowed</source>
        <translation>En ventana</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Gráficos</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Compatibility (OpenGL)</source>
        <translation>Compatibilidad (OpenGL)</translation>
    </message>
    <message>
        <source>Check the installed files</source>
        <translation>Comprobar los archivos instalados</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparar</translation>
    </message>
</context>
<context>
    <name>SetupPipeline</name>
    <message>
        <source>Step 1 of 3 · Fetching add-ons</source>
        <translation>Paso 1 de 3 · Obteniendo complementos</translation>
    </message>
    <message>
        <source>Game ready: %1, needs Godot %2</source>
        <translation>Juego listo: %1, necesita Godot %2</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Se produjo un error desconocido.</translation>
    </message>
    <message>
        <source>%1 (Qt: %2)</source>
        <translation>%1 (Qt: %2)</translation>
    </message>
    <message>
        <source>Step 1 of 3 · Downloading the game</source>
        <translation>Paso 1 de 3 · Descargando el juego</translation>
    </message>
    <message>
        <source>Downloading the game from %1 (branch main)</source>
        <translation>Descargando el juego desde %1 (rama main)</translation>
    </message>
    <message>
        <source>Problem: %1</source>
        <translation>Problema: %1</translation>
    </message>
    <message>
        <source>Step 2 of 3 · %1</source>
        <translation>Paso 2 de 3 · %1</translation>
    </message>
    <message>
        <source>Downloading Godot %1 (%2) from the official godot-builds releases</source>
        <translation>Descargando Godot %1 (%2) de las versiones oficiales de godot-builds</translation>
    </message>
    <message>
        <source>Step 3 of 3 · First-time setup, this can take a minute or more</source>
        <translation>Paso 3 de 3 · Configuración inicial, puede tardar un minuto o más</translation>
    </message>
    <message>
        <source>Godot is importing the game&apos;s files</source>
        <translation>Godot está importando los archivos del juego</translation>
    </message>
    <message>
        <source>Importing the project (first run)</source>
        <translation>Importando el proyecto (primera ejecución)</translation>
    </message>
    <message>
        <source>Setup finished with exit code %1; Godot will try to import again while starting the game.</source>
        <translation>La configuración terminó con el código de salida %1; Godot intentará importar de nuevo al iniciar el juego.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Some installed files are damaged or missing, and repairing them needs the internet connection.</source>
        <translation>Algunos archivos instalados están dañados o faltan, y repararlos requiere conexión a Internet.</translation>
    </message>
    <message>
        <source>Some files of the game were damaged or missing; installing it again</source>
        <translation>Algunos archivos del juego estaban dañados o faltaban; se vuelve a instalar</translation>
    </message>
    <message>
        <source>Some files of the engine were damaged or missing; installing it again</source>
        <translation>Algunos archivos del motor estaban dañados o faltaban; se vuelve a instalar</translation>
    </message>
</context>
<context>
    <name>StallWatch</name>
    <message>
        <source>The server sent nothing for %1, so the transfer was given up.</source>
        <translation>El servidor no envió nada durante %1, así que se abandonó la transferencia.</translation>
    </message>
    <message numerus="yes">
        <source>The server sent only %n byte(s) in %1, so the transfer was given up.</source>
        <translation>
            <numerusform>El servidor solo envió %n byte en %1, así que se abandonó la transferencia.</numerusform>
            <numerusform>El servidor solo envió %n bytes en %1, así que se abandonó la transferencia.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>Not downloaded</source>
        <translation>Sin descargar</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Needs something</source>
        <translation>Falta algo</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Preparando</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Jugando</translation>
    </message>
</context>
<context>
    <name>StatusView</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>The game is open in its own window.</source>
        <translation>El juego está abierto en su propia ventana.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Unzipping failed (%1 exit code %2). The download may be damaged.</source>
        <translation>Falló la descompresión (%1, código de salida %2). Puede que la descarga esté dañada.</translation>
    </message>
    <message>
        <source>The download is incomplete or damaged, so it was not unpacked. Please try again.</source>
        <translation>La descarga está incompleta o dañada, así que no se descomprimió. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>No se pudo leer «%1»: %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Downloads, sets up and starts the real-time strategy game Tarvel. Press Play.</source>
        <translation>Descarga, configura e inicia el juego de estrategia en tiempo real Tarvel. Pulsa «Jugar».</translation>
    </message>
</context>
</TS>

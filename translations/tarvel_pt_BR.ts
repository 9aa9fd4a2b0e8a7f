<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutView</name>
    <message>
        <source>About Tarvel</source>
        <translation>Sobre o Tarvel</translation>
    </message>
    <message>
        <source>Based on quillon/godot-tarvel, MIT License.</source>
        <translation>Baseado em quillon/godot-tarvel, licença MIT.</translation>
    </message>
    <message>
        <source>The Godot Engine is also under the MIT License (© Juan Linietsky, Ariel Manzur and Godot Engine contributors).</source>
        <translation>O Godot Engine também está sob a licença MIT (© Juan Linietsky, Ariel Manzur e colaboradores do Godot Engine).</translation>
    </message>
    <message>
        <source>The game belongs to its author. This app is only a launcher: it downloads the game and Godot and starts them. Nothing is sent anywhere except those downloads.</source>
        <translation>O jogo pertence ao seu autor. Este aplicativo é apenas um inicializador: ele baixa o jogo e o Godot e os inicia. Nada é enviado a lugar nenhum além desses downloads.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Open the game&apos;s repository page</source>
        <translation>Abrir a página do repositório do jogo</translation>
    </message>
    <message>
        <source>Game: %1
%2
Licence: %3</source>
        <translation>Jogo: %1
%2
Licença: %3</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>The game is still running</source>
        <translation>O jogo ainda está aberto</translation>
    </message>
    <message>
        <source>A download is still running</source>
        <translation>Um download ainda está em andamento</translation>
    </message>
    <message>
        <source>Quitting will close the game too.</source>
        <translation>Sair também fechará o jogo.</translation>
    </message>
    <message>
        <source>Quitting will cancel it.</source>
        <translation>Sair irá cancelá-lo.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>Manter aberto</translation>
    </message>
</context>
<context>
    <name>ArchiveDigest</name>
    <message>
        <source>The file is shorter than what was written to it.</source>
        <translation>O arquivo é mais curto do que o que foi gravado nele.</translation>
    </message>
    <message>
        <source>The file was removed.</source>
        <translation>O arquivo foi removido.</translation>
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
        <translation>Configurações</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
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
        <translation>O README não lista os controles: consulte o README.</translation>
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
        <translation>Inicializador de jogos</translation>
    </message>
    <message>
        <source>Download, set up and play the real-time strategy game Tarvel</source>
        <translation>Baixe, configure e jogue o jogo de estratégia em tempo real Tarvel</translation>
    </message>
    <message>
        <source>strategy;RTS;Godot;launcher;</source>
        <extracomment>Search words of the application menu, each followed by a semicolon, without spaces.</extracomment>
        <translation>estratégia;tempo real;RTS;Godot;inicializador;</translation>
    </message>
</context>
<context>
    <name>DiskSpace</name>
    <message>
        <source>Not enough free disk space: more than %1 needed, %2 free on the disk of %3.</source>
        <translation>Espaço livre em disco insuficiente: são necessários mais de %1 e há %2 livres no disco de %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed, %2 free on the disk of %3.</source>
        <translation>Espaço livre em disco insuficiente: são necessários %1 e há %2 livres no disco de %3.</translation>
    </message>
    <message>
        <source>Not enough free disk space: more than %1 needed on the disk of %2.</source>
        <translation>Espaço livre em disco insuficiente: são necessários mais de %1 no disco de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed on the disk of %2.</source>
        <translation>Espaço livre em disco insuficiente: são necessários %1 no disco de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 free on the disk of %2.</source>
        <translation>Espaço livre em disco insuficiente: há %1 livres no disco de %2.</translation>
    </message>
    <message>
        <source>Not enough free disk space on the disk of %1.</source>
        <translation>Espaço livre insuficiente no disco de %1.</translation>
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
        <translation>Este jogo foi feito com o Godot 3 (config_version %1). Este aplicativo só executa jogos do Godot 4.</translation>
    </message>
    <message>
        <source>The game&apos;s project.godot does not say which Godot version it needs.</source>
        <translation>O arquivo project.godot do jogo não informa de qual versão do Godot ele precisa.</translation>
    </message>
</context>
<context>
    <name>EngineInstaller</name>
    <message>
        <source>Downloading Godot %1</source>
        <translation>Baixando o Godot %1</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>Não foi possível ler “%1”: %2</translation>
    </message>
    <message>
        <source>The SHA-512 digest is not available.</source>
        <translation>O resumo SHA-512 não está disponível.</translation>
    </message>
    <message>
        <source>Internal error: bad engine address.</source>
        <translation>Erro interno: endereço do motor inválido.</translation>
    </message>
    <message>
        <source>The Godot engine was unpacked but its program was not found inside.</source>
        <translation>O motor Godot foi descompactado, mas o programa não foi encontrado dentro dele.</translation>
    </message>
    <message>
        <source>Fetching the official checksums</source>
        <translation>Obtendo as somas de verificação oficiais</translation>
    </message>
    <message>
        <source>The official checksum list is larger than expected, so it was not read.</source>
        <translation>A lista oficial de somas de verificação é maior do que o esperado, por isso não foi lida.</translation>
    </message>
    <message>
        <source>Godot %1 was not found on the official download page (status %2).</source>
        <translation>O Godot %1 não foi encontrado na página oficial de downloads (status %2).</translation>
    </message>
    <message>
        <source>The official checksum list has no entry for %1.</source>
        <translation>A lista oficial de somas de verificação não tem entrada para %1.</translation>
    </message>
    <message>
        <source>The resumed download did not match the official checksum; downloading all of it again.</source>
        <translation>O download retomado não correspondeu à soma de verificação oficial; baixando tudo novamente.</translation>
    </message>
    <message>
        <source>The engine download did not match its official checksum, so it was thrown away. Please try again.</source>
        <translation>O download do motor não correspondeu à soma de verificação oficial e foi descartado. Tente novamente.</translation>
    </message>
    <message>
        <source>Checksum (SHA-512) matches the official list.</source>
        <translation>A soma de verificação (SHA-512) corresponde à lista oficial.</translation>
    </message>
    <message>
        <source>Checking the download</source>
        <translation>Verificando o download</translation>
    </message>
    <message>
        <source>Unpacking the engine</source>
        <translation>Descompactando o motor</translation>
    </message>
    <message>
        <source>Removing the macOS quarantine flag from the engine: it is a program downloaded from the internet, and without this macOS may block it or keep asking about it.</source>
        <translation>Removendo do motor a marca de quarentena do macOS: é um programa baixado da internet e, sem isso, o macOS pode bloqueá-lo ou ficar perguntando sobre ele.</translation>
    </message>
</context>
<context>
    <name>EngineSpec</name>
    <message>
        <source>&quot;%1&quot; is not the name of an official Godot release.</source>
        <translation>“%1” não é o nome de uma versão oficial do Godot.</translation>
    </message>
</context>
<context>
    <name>FailureView</name>
    <message>
        <source>Why the game ended</source>
        <translation>Por que o jogo terminou</translation>
    </message>
    <message>
        <source>The game&apos;s last lines</source>
        <translation>As últimas linhas do jogo</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy the failure report</source>
        <translation>Copiar o relatório de erro</translation>
    </message>
    <message>
        <source>Play with compatibility graphics</source>
        <translation>Jogar com gráficos de compatibilidade</translation>
    </message>
</context>
<context>
    <name>FileCheck</name>
    <message numerus="yes">
        <source>All %n installed files are intact.</source>
        <translation>
            <numerusform>O %n arquivo instalado está intacto.</numerusform>
            <numerusform>Todos os %n arquivos instalados estão intactos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n installed files are damaged.</source>
        <translation>
            <numerusform>%1 de %n arquivo instalado está danificado.</numerusform>
            <numerusform>%1 de %n arquivos instalados estão danificados.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message numerus="yes">
        <source>Connection closed after %1 of %2 byte(s).</source>
        <translation>
            <numerusform>Conexão encerrada após %1 de %2 byte.</numerusform>
            <numerusform>Conexão encerrada após %1 de %2 bytes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server answered with status %1</source>
        <translation>O servidor respondeu com o status %1</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Conexão perdida</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Conexão recusada</translation>
    </message>
    <message>
        <source>The transfer stalled</source>
        <translation>A transferência travou</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Não é possível gravar %1: %2</translation>
    </message>
    <message>
        <source>Connection closed before the end of the file.</source>
        <translation>Conexão encerrada antes do fim do arquivo.</translation>
    </message>
    <message>
        <source>%1; trying again in %2 (attempt %3 of %4)</source>
        <translation>%1; tentando novamente em %2 (tentativa %3 de %4)</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>Could not create the folder &quot;%1&quot;: %2</source>
        <translation>Não foi possível criar a pasta “%1”: %2</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>Não foi possível mover “%1” para “%2”: %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Não é um arquivo comum</translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message numerus="yes">
        <source>The game closed after %n second(s) (exit code %1), so it did not start properly.</source>
        <translation>
            <numerusform>O jogo fechou após %n segundo (código de saída %1), então não iniciou corretamente.</numerusform>
            <numerusform>O jogo fechou após %n segundos (código de saída %1), então não iniciou corretamente.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game stopped unexpectedly after %n second(s) (exit code %1).</source>
        <translation>
            <numerusform>O jogo parou inesperadamente após %n segundo (código de saída %1).</numerusform>
            <numerusform>O jogo parou inesperadamente após %n segundos (código de saída %1).</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>Iniciando o jogo…</translation>
    </message>
    <message>
        <source>Starting: Godot %1</source>
        <translation>Iniciando: Godot %1</translation>
    </message>
    <message>
        <source>The game is open</source>
        <translation>O jogo está aberto</translation>
    </message>
    <message>
        <source>Could not start the engine: %1</source>
        <translation>Não foi possível iniciar o motor: %1</translation>
    </message>
    <message>
        <source>The game is not responding</source>
        <translation>O jogo não está respondendo</translation>
    </message>
    <message>
        <source>Force it to stop? Unsaved progress may be lost.</source>
        <translation>Forçar a parada? O progresso não salvo pode ser perdido.</translation>
    </message>
    <message>
        <source>Force Stop</source>
        <translation>Forçar parada</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Aguardar</translation>
    </message>
    <message>
        <source>Game stopped</source>
        <translation>Jogo parado</translation>
    </message>
    <message>
        <source>Game closed normally</source>
        <translation>Jogo fechado normalmente</translation>
    </message>
    <message>
        <source>The game&apos;s scripts reported errors. The log below shows where.</source>
        <translation>Os scripts do jogo relataram erros. O registro abaixo mostra onde.</translation>
    </message>
    <message>
        <source>The last lines of the log below may show why.</source>
        <translation>As últimas linhas do registro abaixo podem mostrar o motivo.</translation>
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
        <translation>%1 (também com gráficos de compatibilidade)</translation>
    </message>
</context>
<context>
    <name>HostPlatform</name>
    <message>
        <source>The graphics system reported a problem. The game may need a faster Mac or a newer macOS.</source>
        <translation>O sistema gráfico relatou um problema. O jogo pode precisar de um Mac mais rápido ou de um macOS mais recente.</translation>
    </message>
    <message>
        <source>The graphics system reported a problem. The game may need a faster graphics card or newer graphics drivers.</source>
        <translation>O sistema gráfico relatou um problema. O jogo pode precisar de uma placa de vídeo mais rápida ou de drivers de vídeo mais recentes.</translation>
    </message>
</context>
<context>
    <name>HttpStatusError</name>
    <message>
        <source>The server answered with status %1 for the download.</source>
        <translation>O servidor respondeu com o status %1 para o download.</translation>
    </message>
    <message>
        <source>The server answered with status %1 for %2.</source>
        <translation>O servidor respondeu com o status %1 para %2.</translation>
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
        <translation>Selecionar tudo</translation>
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
        <translation>Copiar o registro</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>Nada ainda.</translation>
    </message>
    <message>
        <source>Show Log Files</source>
        <translation>Mostrar arquivos de log</translation>
    </message>
    <message>
        <source>Show the log files of the last runs</source>
        <translation>Mostrar os arquivos de log das últimas partidas</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>Remove the game and the engine?</source>
        <translation>Remover o jogo e o motor?</translation>
    </message>
    <message>
        <source>This frees %1. Your saved games (in Godot&apos;s own folder) are kept.</source>
        <translation>Isso libera %1. Seus jogos salvos (na pasta do próprio Godot) são mantidos.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Nothing downloaded yet</source>
        <translation>Nada foi baixado ainda</translation>
    </message>
    <message>
        <source>Press Play first; the files will then appear here.</source>
        <translation>Clique em “Jogar” primeiro; depois os arquivos aparecerão aqui.</translation>
    </message>
    <message>
        <source>No saves yet</source>
        <translation>Nenhum jogo salvo ainda</translation>
    </message>
    <message>
        <source>Godot creates its save folder the first time the game saves something.</source>
        <translation>O Godot cria a pasta de jogos salvos na primeira vez que o jogo salva algo.</translation>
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
        <translation>Baixe, configure e jogue o jogo de estratégia Tarvel</translation>
    </message>
    <message>
        <source>A one-window launcher for Tarvel, an open-source real-time strategy game made with the Godot engine. Press Play: the launcher downloads the game and the Godot version it needs, checks the engine against its official checksums, prepares the game once and starts it in its own window.</source>
        <translation>Um inicializador de uma só janela para o Tarvel, um jogo de estratégia em tempo real de código aberto feito com o motor Godot. Clique em “Jogar”: o inicializador baixa o jogo e a versão do Godot de que ele precisa, verifica o motor com as somas de verificação oficiais, prepara o jogo uma única vez e o inicia em sua própria janela.</translation>
    </message>
    <message>
        <source>When the game ends early, the launcher explains in plain words what went wrong and shows the last lines of its output. Nothing is sent anywhere except those downloads.</source>
        <translation>Quando o jogo termina antes da hora, o inicializador explica em palavras simples o que deu errado e mostra as últimas linhas da saída dele. Nada é enviado a lugar nenhum além desses downloads.</translation>
    </message>
</context>
<context>
    <name>NetworkFailure</name>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>Não foi possível alcançar o proxy %1.</translation>
    </message>
    <message>
        <source>The proxy %1 needs a user name and password.</source>
        <translation>O proxy %1 exige nome de usuário e senha.</translation>
    </message>
    <message>
        <source>The proxy %1 refused the connection.</source>
        <translation>O proxy %1 recusou a conexão.</translation>
    </message>
    <message>
        <source>Could not reach %1. Check the internet connection, then press Play again.</source>
        <translation>Não foi possível acessar %1. Verifique a conexão com a internet e clique em “Jogar” novamente.</translation>
    </message>
    <message>
        <source>The secure connection to %1 failed: %2</source>
        <translation>A conexão segura com %1 falhou: %2</translation>
    </message>
</context>
<context>
    <name>PartialDownload</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Não é possível gravar %1: %2</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).</source>
        <translation>Este é um jogo 3D: ele roda melhor em um Mac rápido (Apple Silicon recomendado).</translation>
    </message>
    <message>
        <source>This is a 3D game: it runs best on a fast computer with a dedicated graphics card.</source>
        <translation>Este é um jogo 3D: ele roda melhor em um computador rápido com placa de vídeo dedicada.</translation>
    </message>
    <message>
        <source>Reveal in Finder</source>
        <translation>Mostrar no Finder</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gerenciador de arquivos</translation>
    </message>
</context>
<context>
    <name>PlayArea</name>
    <message>
        <source>Play</source>
        <translation>Jogar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Downloads the game and the Godot engine once, about 110 MB. Nothing to type.</source>
        <translation>Baixa o jogo e o motor Godot uma única vez, cerca de 110&#xa0;MB. Nada para digitar.</translation>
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
        <translation>cerca de %1&#xa0;s restantes</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>cerca de %1&#xa0;min restantes</translation>
    </message>
    <message>
        <source>%1 of %2 (%3 %)</source>
        <translation>%1 de %2 (%3%)</translation>
    </message>
    <message>
        <source>Waiting for the server…</source>
        <translation>Aguardando o servidor…</translation>
    </message>
</context>
<context>
    <name>ProjectInfo</name>
    <message>
        <source>Open source real-time strategy game made with Godot 4.</source>
        <translation>Jogo de estratégia em tempo real de código aberto feito com Godot 4.</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>Licença MIT</translation>
    </message>
</context>
<context>
    <name>RepoDownloader</name>
    <message>
        <source>The game needs the add-on &quot;%1&quot; from %2, which this app can only fetch from GitHub.</source>
        <translation>O jogo precisa do complemento “%1” de %2, mas este aplicativo só consegue obtê-los do GitHub.</translation>
    </message>
    <message>
        <source>Internal error: bad download address.</source>
        <translation>Erro interno: endereço de download inválido.</translation>
    </message>
    <message>
        <source>The downloaded game has no project.godot file, so it can&apos;t be started.</source>
        <translation>O jogo baixado não tem o arquivo project.godot, então não pode ser iniciado.</translation>
    </message>
    <message>
        <source>The add-on path &quot;%1&quot; points outside the game&apos;s folder, so it was not fetched.</source>
        <translation>O caminho do complemento “%1” aponta para fora da pasta do jogo, então ele não foi obtido.</translation>
    </message>
    <message>
        <source>Fetching add-on %1</source>
        <translation>Obtendo o complemento %1</translation>
    </message>
    <message>
        <source>The add-on %1 was empty.</source>
        <translation>O complemento %1 estava vazio.</translation>
    </message>
</context>
<context>
    <name>RunLogFiles</name>
    <message>
        <source>The Logs folder could not be made</source>
        <translation>Não foi possível criar a pasta “Logs”</translation>
    </message>
</context>
<context>
    <name>RunReports</name>
    <message>
        <source>This run&apos;s log could not be saved in the Logs folder: %1</source>
        <translation>Não foi possível salvar o log desta partida na pasta “Logs”: %1</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Game default</source>
        <translation>Padrão do jogo</translation>
    </message>
    <message>
        <source>Remove everything (frees %1)</source>
        <translation>Remover tudo (libera %1)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Janela</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <source>Update the game (download again, keep saves)</source>
        <translation>Atualizar o jogo (baixar de novo, manter jogos salvos)</translation>
    </message>
    <message>
        <source>Reinstall (game and engine)</source>
        <translation>Reinstalar (jogo e motor)</translation>
    </message>
    <message>
        <source>Show saves</source>
        <translation>Mostrar jogos salvos</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Windowed</source>
        <translation>Em janela</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Tela cheia</translation>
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
        <translation>Compatibilidade (OpenGL)</translation>
    </message>
    <message>
        <source>Check the installed files</source>
        <translation>Verificar os arquivos instalados</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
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
        <translation>Etapa 1 de 3 · Obtendo complementos</translation>
    </message>
    <message>
        <source>Game ready: %1, needs Godot %2</source>
        <translation>Jogo pronto: %1, precisa do Godot %2</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ocorreu um erro desconhecido.</translation>
    </message>
    <message>
        <source>%1 (Qt: %2)</source>
        <translation>%1 (Qt: %2)</translation>
    </message>
    <message>
        <source>Step 1 of 3 · Downloading the game</source>
        <translation>Etapa 1 de 3 · Baixando o jogo</translation>
    </message>
    <message>
        <source>Downloading the game from %1 (branch main)</source>
        <translation>Baixando o jogo de %1 (branch main)</translation>
    </message>
    <message>
        <source>Problem: %1</source>
        <translation>Problema: %1</translation>
    </message>
    <message>
        <source>Step 2 of 3 · %1</source>
        <translation>Etapa 2 de 3 · %1</translation>
    </message>
    <message>
        <source>Downloading Godot %1 (%2) from the official godot-builds releases</source>
        <translation>Baixando o Godot %1 (%2) das versões oficiais do godot-builds</translation>
    </message>
    <message>
        <source>Step 3 of 3 · First-time setup, this can take a minute or more</source>
        <translation>Etapa 3 de 3 · Configuração inicial, pode levar um minuto ou mais</translation>
    </message>
    <message>
        <source>Godot is importing the game&apos;s files</source>
        <translation>O Godot está importando os arquivos do jogo</translation>
    </message>
    <message>
        <source>Importing the project (first run)</source>
        <translation>Importando o projeto (primeira execução)</translation>
    </message>
    <message>
        <source>Setup finished with exit code %1; Godot will try to import again while starting the game.</source>
        <translation>A configuração terminou com o código de saída %1; o Godot tentará importar novamente ao iniciar o jogo.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Some installed files are damaged or missing, and repairing them needs the internet connection.</source>
        <translation>Alguns arquivos instalados estão danificados ou faltando, e repará-los exige conexão com a internet.</translation>
    </message>
    <message>
        <source>Some files of the game were damaged or missing; installing it again</source>
        <translation>Alguns arquivos do jogo estavam danificados ou faltando; instalando novamente</translation>
    </message>
    <message>
        <source>Some files of the engine were damaged or missing; installing it again</source>
        <translation>Alguns arquivos do motor estavam danificados ou faltando; instalando novamente</translation>
    </message>
</context>
<context>
    <name>StallWatch</name>
    <message>
        <source>The server sent nothing for %1, so the transfer was given up.</source>
        <translation>O servidor não enviou nada por %1, então a transferência foi abandonada.</translation>
    </message>
    <message numerus="yes">
        <source>The server sent only %n byte(s) in %1, so the transfer was given up.</source>
        <translation>
            <numerusform>O servidor enviou apenas %n byte em %1, então a transferência foi abandonada.</numerusform>
            <numerusform>O servidor enviou apenas %n bytes em %1, então a transferência foi abandonada.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>Not downloaded</source>
        <translation>Não baixado</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Needs something</source>
        <translation>Falta algo</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Baixando</translation>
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
        <translation>Jogando</translation>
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
        <translation>Progresso</translation>
    </message>
    <message>
        <source>The game is open in its own window.</source>
        <translation>O jogo está aberto em sua própria janela.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Unzipping failed (%1 exit code %2). The download may be damaged.</source>
        <translation>Falha ao descompactar (%1, código de saída %2). O download pode estar corrompido.</translation>
    </message>
    <message>
        <source>The download is incomplete or damaged, so it was not unpacked. Please try again.</source>
        <translation>O download está incompleto ou corrompido, então não foi descompactado. Tente novamente.</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>Não foi possível ler “%1”: %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Downloads, sets up and starts the real-time strategy game Tarvel. Press Play.</source>
        <translation>Baixa, configura e inicia o jogo de estratégia em tempo real Tarvel. Clique em “Jogar”.</translation>
    </message>
</context>
</TS>

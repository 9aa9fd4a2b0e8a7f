<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutView</name>
    <message>
        <source>About Tarvel</source>
        <translation>关于 Tarvel</translation>
    </message>
    <message>
        <source>Based on quillon/godot-tarvel, MIT License.</source>
        <translation>基于 quillon/godot-tarvel，MIT 许可证。</translation>
    </message>
    <message>
        <source>The Godot Engine is also under the MIT License (© Juan Linietsky, Ariel Manzur and Godot Engine contributors).</source>
        <translation>Godot 引擎同样采用 MIT 许可证（© Juan Linietsky、Ariel Manzur 及 Godot 引擎贡献者）。</translation>
    </message>
    <message>
        <source>The game belongs to its author. This app is only a launcher: it downloads the game and Godot and starts them. Nothing is sent anywhere except those downloads.</source>
        <translation>游戏归其作者所有。本应用只是一个启动器：它下载游戏和 Godot 并启动它们。除这些下载外，不会向任何地方发送任何内容。</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Open the game&apos;s repository page</source>
        <translation>打开游戏的代码仓库页面</translation>
    </message>
    <message>
        <source>Game: %1
%2
Licence: %3</source>
        <translation>游戏：%1
%2
许可证：%3</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>The game is still running</source>
        <translation>游戏仍在运行</translation>
    </message>
    <message>
        <source>A download is still running</source>
        <translation>下载仍在进行</translation>
    </message>
    <message>
        <source>Quitting will close the game too.</source>
        <translation>退出将同时关闭游戏。</translation>
    </message>
    <message>
        <source>Quitting will cancel it.</source>
        <translation>退出将取消下载。</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>保持打开</translation>
    </message>
</context>
<context>
    <name>ArchiveDigest</name>
    <message>
        <source>The file is shorter than what was written to it.</source>
        <translation>文件比写入的内容短。</translation>
    </message>
    <message>
        <source>The file was removed.</source>
        <translation>文件已被删除。</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Show log</source>
        <translation>显示日志</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>ControlsBox</name>
    <message>
        <source>Controls</source>
        <translation>操作方式</translation>
    </message>
    <message>
        <source>The README does not list controls: see README.</source>
        <translation>README 中未列出操作方式：请参阅 README。</translation>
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
        <translation>游戏启动器</translation>
    </message>
    <message>
        <source>Download, set up and play the real-time strategy game Tarvel</source>
        <translation>下载、设置并游玩即时战略游戏 Tarvel</translation>
    </message>
    <message>
        <source>strategy;RTS;Godot;launcher;</source>
        <extracomment>Search words of the application menu, each followed by a semicolon, without spaces.</extracomment>
        <translation>策略;即时战略;RTS;Godot;启动器;</translation>
    </message>
</context>
<context>
    <name>DiskSpace</name>
    <message>
        <source>Not enough free disk space: more than %1 needed, %2 free on the disk of %3.</source>
        <translation>磁盘空间不足：需要超过 %1，%3 所在磁盘仅剩 %2。</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed, %2 free on the disk of %3.</source>
        <translation>磁盘空间不足：需要 %1，%3 所在磁盘仅剩 %2。</translation>
    </message>
    <message>
        <source>Not enough free disk space: more than %1 needed on the disk of %2.</source>
        <translation>磁盘空间不足：%2 所在磁盘需要超过 %1。</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 needed on the disk of %2.</source>
        <translation>磁盘空间不足：%2 所在磁盘需要 %1。</translation>
    </message>
    <message>
        <source>Not enough free disk space: %1 free on the disk of %2.</source>
        <translation>磁盘空间不足：%2 所在磁盘仅剩 %1。</translation>
    </message>
    <message>
        <source>Not enough free disk space on the disk of %1.</source>
        <translation>%1 所在磁盘空间不足。</translation>
    </message>
</context>
<context>
    <name>DownloadTimings</name>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>This game was made with Godot 3 (config_version %1). This app only runs Godot 4 games.</source>
        <translation>此游戏使用 Godot 3 制作（config_version %1）。本应用只能运行 Godot 4 游戏。</translation>
    </message>
    <message>
        <source>The game&apos;s project.godot does not say which Godot version it needs.</source>
        <translation>游戏的 project.godot 未说明所需的 Godot 版本。</translation>
    </message>
</context>
<context>
    <name>EngineInstaller</name>
    <message>
        <source>Downloading Godot %1</source>
        <translation>正在下载 Godot %1</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
    <message>
        <source>The SHA-512 digest is not available.</source>
        <translation>SHA-512 摘要不可用。</translation>
    </message>
    <message>
        <source>Internal error: bad engine address.</source>
        <translation>内部错误：引擎地址无效。</translation>
    </message>
    <message>
        <source>The Godot engine was unpacked but its program was not found inside.</source>
        <translation>Godot 引擎已解压，但其中找不到程序。</translation>
    </message>
    <message>
        <source>Fetching the official checksums</source>
        <translation>正在获取官方校验和</translation>
    </message>
    <message>
        <source>The official checksum list is larger than expected, so it was not read.</source>
        <translation>官方校验和列表比预期大，因此未读取。</translation>
    </message>
    <message>
        <source>Godot %1 was not found on the official download page (status %2).</source>
        <translation>在官方下载页面上找不到 Godot %1（状态 %2）。</translation>
    </message>
    <message>
        <source>The official checksum list has no entry for %1.</source>
        <translation>官方校验和列表中没有 %1 的条目。</translation>
    </message>
    <message>
        <source>The resumed download did not match the official checksum; downloading all of it again.</source>
        <translation>续传的下载与官方校验和不符；正在重新完整下载。</translation>
    </message>
    <message>
        <source>The engine download did not match its official checksum, so it was thrown away. Please try again.</source>
        <translation>引擎下载与官方校验和不符，已被丢弃。请重试。</translation>
    </message>
    <message>
        <source>Checksum (SHA-512) matches the official list.</source>
        <translation>校验和（SHA-512）与官方列表一致。</translation>
    </message>
    <message>
        <source>Checking the download</source>
        <translation>正在校验下载</translation>
    </message>
    <message>
        <source>Unpacking the engine</source>
        <translation>正在解压引擎</translation>
    </message>
    <message>
        <source>Removing the macOS quarantine flag from the engine: it is a program downloaded from the internet, and without this macOS may block it or keep asking about it.</source>
        <translation>正在移除引擎的 macOS 隔离标记：它是从互联网下载的程序，若不移除，macOS 可能会阻止它或反复询问。</translation>
    </message>
</context>
<context>
    <name>EngineSpec</name>
    <message>
        <source>&quot;%1&quot; is not the name of an official Godot release.</source>
        <translation>“%1”不是 Godot 官方版本的名称。</translation>
    </message>
</context>
<context>
    <name>FailureView</name>
    <message>
        <source>Why the game ended</source>
        <translation>游戏结束的原因</translation>
    </message>
    <message>
        <source>The game&apos;s last lines</source>
        <translation>游戏的最后几行输出</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy the failure report</source>
        <translation>复制错误报告</translation>
    </message>
    <message>
        <source>Play with compatibility graphics</source>
        <translation>使用兼容图形模式游玩</translation>
    </message>
</context>
<context>
    <name>FileCheck</name>
    <message numerus="yes">
        <source>All %n installed files are intact.</source>
        <translation>
            <numerusform>全部 %n 个已安装文件均完好。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n installed files are damaged.</source>
        <translation>
            <numerusform>%n 个已安装文件中有 %1 个已损坏。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message numerus="yes">
        <source>Connection closed after %1 of %2 byte(s).</source>
        <translation>
            <numerusform>连接在收到 %2 字节中的 %1 字节后关闭。</numerusform>
        </translation>
    </message>
    <message>
        <source>The server answered with status %1</source>
        <translation>服务器返回状态 %1</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>连接已断开</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>The transfer stalled</source>
        <translation>传输停滞</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Connection closed before the end of the file.</source>
        <translation>连接在文件结束前关闭。</translation>
    </message>
    <message>
        <source>%1; trying again in %2 (attempt %3 of %4)</source>
        <translation>%1；%2后重试（第 %3 次，共 %4 次）</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>Could not create the folder &quot;%1&quot;: %2</source>
        <translation>无法创建文件夹“%1”：%2</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>无法将“%1”移动到“%2”：%3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message numerus="yes">
        <source>The game closed after %n second(s) (exit code %1), so it did not start properly.</source>
        <translation>
            <numerusform>游戏在 %n 秒后关闭（退出代码 %1），未能正常启动。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game stopped unexpectedly after %n second(s) (exit code %1).</source>
        <translation>
            <numerusform>游戏在 %n 秒后意外停止（退出代码 %1）。</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>正在启动游戏…</translation>
    </message>
    <message>
        <source>Starting: Godot %1</source>
        <translation>正在启动：Godot %1</translation>
    </message>
    <message>
        <source>The game is open</source>
        <translation>游戏已打开</translation>
    </message>
    <message>
        <source>Could not start the engine: %1</source>
        <translation>无法启动引擎：%1</translation>
    </message>
    <message>
        <source>The game is not responding</source>
        <translation>游戏没有响应</translation>
    </message>
    <message>
        <source>Force it to stop? Unsaved progress may be lost.</source>
        <translation>要强制停止吗？未保存的进度可能会丢失。</translation>
    </message>
    <message>
        <source>Force Stop</source>
        <translation>强制停止</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>等待</translation>
    </message>
    <message>
        <source>Game stopped</source>
        <translation>游戏已停止</translation>
    </message>
    <message>
        <source>Game closed normally</source>
        <translation>游戏已正常关闭</translation>
    </message>
    <message>
        <source>The game&apos;s scripts reported errors. The log below shows where.</source>
        <translation>游戏脚本报告了错误。下方日志显示了出错位置。</translation>
    </message>
    <message>
        <source>The last lines of the log below may show why.</source>
        <translation>下方日志的最后几行可能说明了原因。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>Why the game ended, then what may help: two sentences (Chinese joins them without a space).</extracomment>
        <translation>%1%2</translation>
    </message>
</context>
<context>
    <name>GraphicsChoice</name>
    <message>
        <source>%1 (also with compatibility graphics)</source>
        <translation>%1（兼容图形模式下也失败）</translation>
    </message>
</context>
<context>
    <name>HostPlatform</name>
    <message>
        <source>The graphics system reported a problem. The game may need a faster Mac or a newer macOS.</source>
        <translation>图形系统报告了问题。游戏可能需要更快的 Mac 或更新的 macOS。</translation>
    </message>
    <message>
        <source>The graphics system reported a problem. The game may need a faster graphics card or newer graphics drivers.</source>
        <translation>图形系统报告了问题。游戏可能需要更快的显卡或更新的显卡驱动。</translation>
    </message>
</context>
<context>
    <name>HttpStatusError</name>
    <message>
        <source>The server answered with status %1 for the download.</source>
        <translation>服务器对下载请求返回了状态 %1。</translation>
    </message>
    <message>
        <source>The server answered with status %1 for %2.</source>
        <translation>服务器对 %2 返回了状态 %1。</translation>
    </message>
</context>
<context>
    <name>LineListView</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy the log</source>
        <translation>复制日志</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Nothing yet.</source>
        <translation>暂无内容。</translation>
    </message>
    <message>
        <source>Show Log Files</source>
        <translation>显示日志文件</translation>
    </message>
    <message>
        <source>Show the log files of the last runs</source>
        <translation>显示最近几次运行的日志文件</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>Remove the game and the engine?</source>
        <translation>要移除游戏和引擎吗？</translation>
    </message>
    <message>
        <source>This frees %1. Your saved games (in Godot&apos;s own folder) are kept.</source>
        <translation>这将释放 %1。你的存档（位于 Godot 自己的文件夹中）会保留。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Nothing downloaded yet</source>
        <translation>尚未下载任何内容</translation>
    </message>
    <message>
        <source>Press Play first; the files will then appear here.</source>
        <translation>请先点击“开始游戏”，之后文件会出现在这里。</translation>
    </message>
    <message>
        <source>No saves yet</source>
        <translation>暂无存档</translation>
    </message>
    <message>
        <source>Godot creates its save folder the first time the game saves something.</source>
        <translation>游戏第一次保存内容时，Godot 会创建其存档文件夹。</translation>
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
        <translation>下载、设置并游玩策略游戏 Tarvel</translation>
    </message>
    <message>
        <source>A one-window launcher for Tarvel, an open-source real-time strategy game made with the Godot engine. Press Play: the launcher downloads the game and the Godot version it needs, checks the engine against its official checksums, prepares the game once and starts it in its own window.</source>
        <translation>Tarvel 的单窗口启动器。Tarvel 是一款使用 Godot 引擎制作的开源即时战略游戏。点击“开始游戏”：启动器会下载游戏及其所需的 Godot 版本，使用官方校验和验证引擎，对游戏进行一次性准备，然后在独立窗口中启动它。</translation>
    </message>
    <message>
        <source>When the game ends early, the launcher explains in plain words what went wrong and shows the last lines of its output. Nothing is sent anywhere except those downloads.</source>
        <translation>当游戏提前结束时，启动器会用通俗的语言说明出了什么问题，并显示其输出的最后几行。除这些下载外，不会向任何地方发送任何内容。</translation>
    </message>
</context>
<context>
    <name>NetworkFailure</name>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>无法连接到代理 %1。</translation>
    </message>
    <message>
        <source>The proxy %1 needs a user name and password.</source>
        <translation>代理 %1 需要用户名和密码。</translation>
    </message>
    <message>
        <source>The proxy %1 refused the connection.</source>
        <translation>代理 %1 拒绝了连接。</translation>
    </message>
    <message>
        <source>Could not reach %1. Check the internet connection, then press Play again.</source>
        <translation>无法连接 %1。请检查网络连接，然后再次点击“开始游戏”。</translation>
    </message>
    <message>
        <source>The secure connection to %1 failed: %2</source>
        <translation>与 %1 的安全连接失败：%2</translation>
    </message>
</context>
<context>
    <name>PartialDownload</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).</source>
        <translation>这是一款 3D 游戏：在性能强劲的 Mac 上运行效果最佳（推荐 Apple 芯片）。</translation>
    </message>
    <message>
        <source>This is a 3D game: it runs best on a fast computer with a dedicated graphics card.</source>
        <translation>这是一款 3D 游戏：在配备独立显卡的高性能电脑上运行效果最佳。</translation>
    </message>
    <message>
        <source>Reveal in Finder</source>
        <translation>在“访达”中显示</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
</context>
<context>
    <name>PlayArea</name>
    <message>
        <source>Play</source>
        <translation>开始游戏</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Downloads the game and the Godot engine once, about 110 MB. Nothing to type.</source>
        <translation>只需下载一次游戏和 Godot 引擎，约 110 MB。无需输入任何内容。</translation>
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
        <translation>大约还剩 %1 秒</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>大约还剩 %1 分钟</translation>
    </message>
    <message>
        <source>%1 of %2 (%3 %)</source>
        <translation>%1 / %2（%3%）</translation>
    </message>
    <message>
        <source>Waiting for the server…</source>
        <translation>正在等待服务器…</translation>
    </message>
</context>
<context>
    <name>ProjectInfo</name>
    <message>
        <source>Open source real-time strategy game made with Godot 4.</source>
        <translation>使用 Godot 4 制作的开源即时战略游戏。</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>MIT 许可证</translation>
    </message>
</context>
<context>
    <name>RepoDownloader</name>
    <message>
        <source>The game needs the add-on &quot;%1&quot; from %2, which this app can only fetch from GitHub.</source>
        <translation>游戏需要来自 %2 的插件“%1”，但本应用只能从 GitHub 获取插件。</translation>
    </message>
    <message>
        <source>Internal error: bad download address.</source>
        <translation>内部错误：下载地址无效。</translation>
    </message>
    <message>
        <source>The downloaded game has no project.godot file, so it can&apos;t be started.</source>
        <translation>下载的游戏中没有 project.godot 文件，因此无法启动。</translation>
    </message>
    <message>
        <source>The add-on path &quot;%1&quot; points outside the game&apos;s folder, so it was not fetched.</source>
        <translation>插件路径“%1”指向游戏文件夹之外，因此未获取。</translation>
    </message>
    <message>
        <source>Fetching add-on %1</source>
        <translation>正在获取插件 %1</translation>
    </message>
    <message>
        <source>The add-on %1 was empty.</source>
        <translation>插件 %1 是空的。</translation>
    </message>
</context>
<context>
    <name>RunLogFiles</name>
    <message>
        <source>The Logs folder could not be made</source>
        <translation>无法创建 Logs 文件夹</translation>
    </message>
</context>
<context>
    <name>RunReports</name>
    <message>
        <source>This run&apos;s log could not be saved in the Logs folder: %1</source>
        <translation>本次运行的日志无法保存到 Logs 文件夹：%1</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Game default</source>
        <translation>游戏默认</translation>
    </message>
    <message>
        <source>Remove everything (frees %1)</source>
        <translation>全部移除（释放 %1）</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Update the game (download again, keep saves)</source>
        <translation>更新游戏（重新下载，保留存档）</translation>
    </message>
    <message>
        <source>Reinstall (game and engine)</source>
        <translation>重新安装（游戏和引擎）</translation>
    </message>
    <message>
        <source>Show saves</source>
        <translation>显示存档</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Windowed</source>
        <translation>窗口化</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Compatibility (OpenGL)</source>
        <translation>兼容模式 (OpenGL)</translation>
    </message>
    <message>
        <source>Check the installed files</source>
        <translation>检查已安装的文件</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>修复</translation>
    </message>
</context>
<context>
    <name>SetupPipeline</name>
    <message>
        <source>Step 1 of 3 · Fetching add-ons</source>
        <translation>步骤 1/3 · 正在获取插件</translation>
    </message>
    <message>
        <source>Game ready: %1, needs Godot %2</source>
        <translation>游戏已就绪：%1，需要 Godot %2</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>发生了未知错误。</translation>
    </message>
    <message>
        <source>%1 (Qt: %2)</source>
        <translation>%1（Qt：%2）</translation>
    </message>
    <message>
        <source>Step 1 of 3 · Downloading the game</source>
        <translation>步骤 1/3 · 正在下载游戏</translation>
    </message>
    <message>
        <source>Downloading the game from %1 (branch main)</source>
        <translation>正在从 %1 下载游戏（main 分支）</translation>
    </message>
    <message>
        <source>Problem: %1</source>
        <translation>问题：%1</translation>
    </message>
    <message>
        <source>Step 2 of 3 · %1</source>
        <translation>步骤 2/3 · %1</translation>
    </message>
    <message>
        <source>Downloading Godot %1 (%2) from the official godot-builds releases</source>
        <translation>正在从官方 godot-builds 发布版本下载 Godot %1（%2）</translation>
    </message>
    <message>
        <source>Step 3 of 3 · First-time setup, this can take a minute or more</source>
        <translation>步骤 3/3 · 首次设置，可能需要一分钟或更久</translation>
    </message>
    <message>
        <source>Godot is importing the game&apos;s files</source>
        <translation>Godot 正在导入游戏文件</translation>
    </message>
    <message>
        <source>Importing the project (first run)</source>
        <translation>正在导入项目（首次运行）</translation>
    </message>
    <message>
        <source>Setup finished with exit code %1; Godot will try to import again while starting the game.</source>
        <translation>设置以退出代码 %1 结束；Godot 将在启动游戏时再次尝试导入。</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Some installed files are damaged or missing, and repairing them needs the internet connection.</source>
        <translation>部分已安装的文件已损坏或缺失，修复需要连接互联网。</translation>
    </message>
    <message>
        <source>Some files of the game were damaged or missing; installing it again</source>
        <translation>游戏的部分文件已损坏或缺失，正在重新安装</translation>
    </message>
    <message>
        <source>Some files of the engine were damaged or missing; installing it again</source>
        <translation>引擎的部分文件已损坏或缺失，正在重新安装</translation>
    </message>
</context>
<context>
    <name>StallWatch</name>
    <message>
        <source>The server sent nothing for %1, so the transfer was given up.</source>
        <translation>服务器在 %1内未发送任何数据，因此已放弃传输。</translation>
    </message>
    <message numerus="yes">
        <source>The server sent only %n byte(s) in %1, so the transfer was given up.</source>
        <translation>
            <numerusform>服务器在 %1内只发送了 %n 字节，因此已放弃传输。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>Not downloaded</source>
        <translation>未下载</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Needs something</source>
        <translation>需要处理</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>正在设置</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>正在启动…</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>游戏中</translation>
    </message>
</context>
<context>
    <name>StatusView</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>The game is open in its own window.</source>
        <translation>游戏已在独立窗口中打开。</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Unzipping failed (%1 exit code %2). The download may be damaged.</source>
        <translation>解压失败（%1 退出代码 %2）。下载的文件可能已损坏。</translation>
    </message>
    <message>
        <source>The download is incomplete or damaged, so it was not unpacked. Please try again.</source>
        <translation>下载的文件不完整或已损坏，因此未解压。请重试。</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Downloads, sets up and starts the real-time strategy game Tarvel. Press Play.</source>
        <translation>下载、设置并启动即时战略游戏 Tarvel。点击“开始游戏”即可。</translation>
    </message>
</context>
</TS>

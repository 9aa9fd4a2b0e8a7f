<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FileCheck</name>
    <message numerus="yes">
        <source>All %n installed files are intact.</source>
        <translation>
            <numerusform>The %n installed file is intact.</numerusform>
            <numerusform>All %n installed files are intact.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n installed files are damaged.</source>
        <translation>
            <numerusform>%1 of %n installed file is damaged.</numerusform>
            <numerusform>%1 of %n installed files are damaged.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message numerus="yes">
        <source>Connection closed after %1 of %2 byte(s).</source>
        <translation>
            <numerusform>Connection closed after %1 of %2 byte.</numerusform>
            <numerusform>Connection closed after %1 of %2 bytes.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message numerus="yes">
        <source>The game closed after %n second(s) (exit code %1), so it did not start properly.</source>
        <translation>
            <numerusform>The game closed after %n second (exit code %1), so it did not start properly.</numerusform>
            <numerusform>The game closed after %n seconds (exit code %1), so it did not start properly.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game stopped unexpectedly after %n second(s) (exit code %1).</source>
        <translation>
            <numerusform>The game stopped unexpectedly after %n second (exit code %1).</numerusform>
            <numerusform>The game stopped unexpectedly after %n seconds (exit code %1).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StallWatch</name>
    <message numerus="yes">
        <source>The server sent only %n byte(s) in %1, so the transfer was given up.</source>
        <translation>
            <numerusform>The server sent only %n byte in %1, so the transfer was given up.</numerusform>
            <numerusform>The server sent only %n bytes in %1, so the transfer was given up.</numerusform>
        </translation>
    </message>
</context>
</TS>

#pragma once

#include <QString>

// The launcher folder and what lies in it: the one place that knows its layout. Worked out on every use, never
// created here.
namespace LauncherFolder {

QString root();
// The unpacked game; its project folder is somewhere inside.
QString game();
// One folder for each engine build, named by the build.
QString engines();
QString engine(const QString& buildName);
// Archives on their way, and what an interrupted download received.
QString downloads();
// The run logs, one file for each Play.
QString logs();
// The cached description of the game.
QString infoJson();
// Present once the project was imported with the build.
QString importMarker(const QString& buildName);
// The names of every import marker, as a pattern for a folder listing of the root.
QString importMarkerPattern();
// What was unpacked into each installed folder (the game, an add-on, an engine build), kept outside the folders,
// which the game and its import write to.
QString manifests();
// The manifest of the installed folder `installed` inside the launcher folder: the folder's path below the root, in
// the manifests' folder, with ".txt" appended. Empty for a folder that is not below the root.
QString manifestOf(const QString& installed);
// The folder that holds the manifests of the folders inside `installed`; empty as above.
QString manifestsWithin(const QString& installed);

} // namespace LauncherFolder

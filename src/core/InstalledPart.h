#pragma once

#include <QString>

// A folder the launcher installed from one archive, with a manifest of what it unpacked there: the game, one of its
// add-ons, or an engine build. What is damaged is installed again part by part; an add-on counts as the game in what
// the user reads.
struct InstalledPart
{
    enum class Kind { game, addon, engine };

    Kind kind = Kind::game;
    QString folder;
    // An add-on's path as the game declares it; empty for the others.
    QString addonPath;

    friend bool operator==(const InstalledPart&, const InstalledPart&) = default;
};

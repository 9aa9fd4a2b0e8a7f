#pragma once

#include <QString>

// What the launcher is doing or can do next. Three cases carry a text.
struct AppState
{
    enum class Kind { downloading, settingUp, needs, notDownloaded, ready, starting, playing };

    Kind kind = Kind::notDownloaded;
    // The step text for downloading and settingUp, the user's message for needs; empty otherwise.
    QString text;

    static AppState downloading(QString stepText) { return { Kind::downloading, std::move(stepText) }; }
    static AppState settingUp(QString stepText) { return { Kind::settingUp, std::move(stepText) }; }
    static AppState needs(QString message) { return { Kind::needs, std::move(message) }; }
    static AppState notDownloaded() { return { Kind::notDownloaded, {} }; }
    static AppState ready() { return { Kind::ready, {} }; }
    static AppState starting() { return { Kind::starting, {} }; }
    static AppState playing() { return { Kind::playing, {} }; }

    bool is(Kind other) const { return kind == other; }

    friend bool operator==(const AppState&, const AppState&) = default;
};

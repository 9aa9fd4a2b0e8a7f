#pragma once

#include <QList>
#include <QString>
#include <optional>

// The window size handed to the game; its raw value is what the settings store keeps.
class ResolutionChoice
{
public:
    enum Value { gameDefault, r720, r900, r1080, r1440 };

    constexpr ResolutionChoice(Value value = gameDefault)
        : m_value(value)
    { }

    static QList<ResolutionChoice> allCases();
    // Only an exact raw value gives a case; the empty text gives gameDefault.
    static std::optional<ResolutionChoice> fromRawValue(const QString& text);

    Value value() const { return m_value; }
    QString rawValue() const;
    // The game's window-size argument; absent for the game's own default.
    std::optional<QString> argument() const;

    friend bool operator==(const ResolutionChoice&, const ResolutionChoice&) = default;

private:
    Value m_value;
};

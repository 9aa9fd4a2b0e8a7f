/*
 * Maps each window size to a single text that serves both as its stored form and as the game's
 * argument.
 */
#include "core/ResolutionChoice.h"

QList<ResolutionChoice> ResolutionChoice::allCases()
{
    return { gameDefault, r720, r900, r1080, r1440 };
}

std::optional<ResolutionChoice> ResolutionChoice::fromRawValue(const QString& text)
{
    // Compares with rawValue() itself, so a new size can be read back only once allCases() lists
    // it; "1280X720" matches nothing.
    for (const ResolutionChoice choice : allCases()) {
        if (choice.rawValue() == text)
            return choice;
    }
    return std::nullopt;
}

QString ResolutionChoice::rawValue() const
{
    switch (m_value) {
    case gameDefault:
        return {};
    case r720:
        return QStringLiteral("1280x720");
    case r900:
        return QStringLiteral("1600x900");
    case r1080:
        return QStringLiteral("1920x1080");
    case r1440:
        return QStringLiteral("2560x1440");
    }
    return {};
}

std::optional<QString> ResolutionChoice::argument() const
{
    if (m_value == gameDefault)
        return std::nullopt;
    return rawValue();
}

#pragma once

#include <QString>
#include <QStringList>

// Why the game ended early: a summary with a hint, and the last lines of its output.
struct FailureReport
{
    QString summary;
    QStringList lines;

    friend bool operator==(const FailureReport&, const FailureReport&) = default;
};

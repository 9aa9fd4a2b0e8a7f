#pragma once

#include "core/AppState.h"

#include <QString>
#include <QTest>

// A state as text, such as "ready" or "needs: Connection closed".
inline QString describe(const AppState& state)
{
    static const char* const names[]
        = { "downloading", "settingUp", "needs", "notDownloaded", "ready", "starting", "playing" };
    const QString name = QString::fromLatin1(names[static_cast<int>(state.kind)]);
    return state.text.isEmpty() ? name : name + ": " + state.text;
}

// Lets QCOMPARE print a state it found different.
inline char* toString(const AppState& state)
{
    return QTest::toString(describe(state));
}

#pragma once

#include "core/AppState.h"

#include <QTest>

// Lets QCOMPARE print a state it found different, such as "needs: Connection closed".
inline char* toString(const AppState& state)
{
    static const char* const names[]
        = { "downloading", "settingUp", "needs", "notDownloaded", "ready", "starting", "playing" };
    const QByteArray name = names[static_cast<int>(state.kind)];
    return QTest::toString(state.text.isEmpty() ? QString::fromLatin1(name) : name + ": " + state.text);
}

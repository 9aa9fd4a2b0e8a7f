#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Bytes written so far, bytes expected (-1 or 0 when not announced), bytes per second since the start.
using ProgressCallback = std::function<void(qint64 written, qint64 expected, double bytesPerSecond)>;
// One line of text without its line feed.
using LineCallback = std::function<void(const QString& line)>;
// A short text naming the step now under way.
using StatusCallback = std::function<void(const QString& status)>;

#pragma once

#include <QStandardPaths>

// For the tests of how the launcher reads the XDG folders on Linux: while it lives, Qt's standard paths leave test
// mode and read the environment as the shipped program does. HOME still points at the temporary home.
class RealStandardPaths
{
public:
    RealStandardPaths() { QStandardPaths::setTestModeEnabled(false); }
    ~RealStandardPaths() { QStandardPaths::setTestModeEnabled(true); }
    RealStandardPaths(const RealStandardPaths&) = delete;
    RealStandardPaths& operator=(const RealStandardPaths&) = delete;
};

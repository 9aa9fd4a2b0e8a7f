#pragma once

#include <thread>

// Reads the desktop's font configuration on a thread of its own while the window application connects to the
// display, which keeps the main thread waiting on the display server for most of that time. Without it the first
// text the window measures reads the configuration, some tens of files, on the main thread. Nothing to do where Qt
// does not use fontconfig (macOS).
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits until the configuration is read, so that Qt does not read it a second time beside it.
    void finish();

private:
    std::thread m_reading;
};

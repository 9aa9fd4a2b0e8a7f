#pragma once

#include "core/Desktop.h"

// The desktop of a benchmark: nothing is shown and nobody answers.
class SilentDesktop : public Desktop
{
public:
    void setClipboardText(const QString&) override { }
    int showAlert(const Alert&) override { return 0; }
    void revealInFileBrowser(const QString&) override { }
    void openUrl(const QUrl&) override { }
};

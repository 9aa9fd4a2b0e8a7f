#pragma once

#include "core/Desktop.h"

class QWidget;

// The desktop services of the shipped program, on Qt Widgets.
class WidgetsDesktop : public Desktop
{
public:
    void setClipboardText(const QString& text) override;
    int showAlert(const Alert& alert) override;
    // Shows the item selected in the file browser, without waiting for it.
    void revealInFileBrowser(const QString& path) override;
    void openUrl(const QUrl& url) override;
};

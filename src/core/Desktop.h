#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The desktop services the model reaches: clipboard, modal alerts, file browser, web browser.
class Desktop
{
public:
    struct Alert
    {
        QString message;
        QString informative;
        // In the order shown; the first is the default button. Empty: a single acknowledgement button.
        QStringList buttons;
        // The first button destroys something: it is marked as such, and the last one, which keeps everything, is
        // the default instead.
        bool destructive = false;
    };

    virtual ~Desktop() = default;

    virtual void setClipboardText(const QString& text) = 0;
    // The index of the button pressed (0 for the first), or -1 when the alert was dismissed otherwise.
    virtual int showAlert(const Alert& alert) = 0;
    virtual void revealInFileBrowser(const QString& path) = 0;
    virtual void openUrl(const QUrl& url) = 0;
};

#pragma once

#include "core/Desktop.h"

#include <QList>
#include <QQueue>

// Records what the model asks of the desktop and answers alerts from a queue (the first button when empty).
class RecordingDesktop : public Desktop
{
public:
    void setClipboardText(const QString& text) override;
    int showAlert(const Alert& alert) override;
    void revealInFileBrowser(const QString& path) override;
    void openUrl(const QUrl& url) override;

    QStringList clipboard;
    QList<Alert> alerts;
    QQueue<int> answers;
    QStringList revealed;
    QList<QUrl> opened;
};

/*
 * Appends each request to a list in the order of the calls; only alerts give something back, the
 * next queued answer.
 */
#include "RecordingDesktop.h"

void RecordingDesktop::setClipboardText(const QString& text)
{
    clipboard.append(text);
}

int RecordingDesktop::showAlert(const Alert& alert)
{
    alerts.append(alert);
    return answers.isEmpty() ? 0 : answers.dequeue();
}

void RecordingDesktop::revealInFileBrowser(const QString& path)
{
    revealed.append(path);
}

void RecordingDesktop::openUrl(const QUrl& url)
{
    opened.append(url);
}

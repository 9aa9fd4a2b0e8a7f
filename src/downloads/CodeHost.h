#pragma once

#include <QString>
#include <QUrl>

// The one code host every download comes from. The shipped program always uses the default.
struct CodeHost
{
    QString scheme = QStringLiteral("https");
    QString host = QStringLiteral("github.com");

    // The address of `path` (which begins with "/") on this host; invalid when the parts do not form one.
    QUrl url(const QString& path) const;
    QUrl repositoryPage() const;
};

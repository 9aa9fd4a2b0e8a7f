#include "downloads/CodeHost.h"

QUrl CodeHost::url(const QString& path) const
{
    return QUrl(scheme + QStringLiteral("://") + host + path, QUrl::StrictMode);
}

QUrl CodeHost::repositoryPage() const
{
    return url(QStringLiteral("/quillon/godot-tarvel"));
}

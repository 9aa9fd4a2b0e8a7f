#include "downloads/HttpStatusError.h"

HttpStatusError::HttpStatusError(int code, const QString& host)
    : SetupError(QStringLiteral("The server answered with status %1 for %2.")
                     .arg(code)
                     .arg(host.isEmpty() ? QStringLiteral("the download") : host))
    , status(code)
{ }

/*
 * Words the error before the base class is built: a known host is named beside the status, while
 * an empty host selects a sentence that carries the status alone.
 */
#include "downloads/HttpStatusError.h"

#include <QCoreApplication>

HttpStatusError::HttpStatusError(int code, const QString& host)
    : SetupError(host.isEmpty()
                     ? QCoreApplication::translate("HttpStatusError",
                                                   "The server answered with status %1 for the "
                                                   "download.")
                           .arg(code)
                     : QCoreApplication::translate("HttpStatusError", "The server answered with status %1 for %2.")
                           .arg(QString::number(code), host))
    , status(code)
{ }

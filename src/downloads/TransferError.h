#pragma once

#include "base/PlatformError.h"

#include <QNetworkReply>

// A network transfer that failed, with Qt's code for it, which decides whether another attempt is worth it.
class TransferError : public PlatformError
{
public:
    TransferError(QString description, QNetworkReply::NetworkError code, QString technical = {});

    QNetworkReply::NetworkError code;
};

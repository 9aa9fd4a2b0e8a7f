/*
 * Hands both texts to PlatformError and keeps the network code itself.
 */
#include "downloads/TransferError.h"

TransferError::TransferError(QString description, QNetworkReply::NetworkError networkCode, QString technical)
    : PlatformError(std::move(description), std::move(technical))
    , code(networkCode)
{ }

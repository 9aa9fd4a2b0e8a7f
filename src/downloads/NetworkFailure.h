#pragma once

#include "downloads/TransferError.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QString>

// What the user reads when a transfer fails before the server answered: a sentence that names the host, or the proxy
// when one was in the way, with Qt's own description kept for the log. The code says whether another attempt may
// mend it; a proxy's failure gets one of Qt's proxy codes, which Qt 6.4 itself gives only to some of them.
namespace NetworkFailure {

// `host` is that of the address asked for; `proxy` the one the transfer went through, of type NoProxy when none.
TransferError of(QNetworkReply::NetworkError error, const QString& qtDescription, const QString& host,
                 const QNetworkProxy& proxy);

// Whether a transfer that failed with `error` (as `of` gives it) never reached the host or the proxy before it: the
// machine is offline, or the way to the host is blocked.
bool cannotReach(QNetworkReply::NetworkError error);

// The proxy the desktop's settings choose for `address`; of type NoProxy when it is reached directly.
QNetworkProxy proxyFor(const QUrl& address);

} // namespace NetworkFailure

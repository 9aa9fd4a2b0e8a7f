/*
 * Turns Qt's error code for a failed transfer into a TransferError with a sentence the user can
 * act on. The proxy, when there is one, is considered first: proxyFailure gives a sentence and a
 * proxy code, or nothing, and only then do the sentences about the host apply. cannotReach works
 * on the codes that leave `of`, so it also counts the proxy codes proxyFailure puts in place of
 * the plain ones.
 */
#include "downloads/NetworkFailure.h"

#include <QCoreApplication>
#include <QNetworkProxyFactory>

#include <optional>

namespace {

using Error = QNetworkReply::NetworkError;

// Qt 6.4 tells a tunnel the proxy would not open, and a proxy it could not connect to, only by these words (as
// translated for the desktop, like the description itself).
bool saysQt(const QString& description, const char* words)
{
    // The whole description must match, in the same translation context, so one with any text
    // added is not recognised and proxyFailure gives nothing for it.
    return description == QCoreApplication::translate("QHttpSocketEngine", words);
}

QString nameOf(const QNetworkProxy& proxy)
{
    return proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
}

struct Told
{
    Error code;
    QString sentence;
};

// With a proxy in the way, every connection goes to the proxy: failing to make one is the proxy's, not the host's.
std::optional<Told> proxyFailure(Error error, const QString& description, const QString& proxy)
{
    const QString unreachable
        = QCoreApplication::translate("NetworkFailure", "The proxy %1 could not be reached.").arg(proxy);
    // A plain code and its proxy twin end as the same proxy code: through a proxy,
    // ConnectionRefusedError leaves as ProxyConnectionRefusedError.
    switch (error) {
    case Error::ConnectionRefusedError:
    case Error::ProxyConnectionRefusedError:
        return Told { Error::ProxyConnectionRefusedError, unreachable };
    case Error::HostNotFoundError:
    case Error::ProxyNotFoundError:
        return Told { Error::ProxyNotFoundError, unreachable };
    case Error::TimeoutError:
    case Error::ProxyTimeoutError:
        return Told { Error::ProxyTimeoutError, unreachable };
    case Error::ProxyAuthenticationRequiredError:
        return Told {
            error,
            QCoreApplication::translate("NetworkFailure", "The proxy %1 needs a user name and password.").arg(proxy)
        };
    case Error::UnknownNetworkError:
        if (saysQt(description, "Proxy connection refused"))
            return Told { Error::ProxyConnectionRefusedError, unreachable };
        if (saysQt(description, "Proxy connection timed out"))
            return Told { Error::ProxyTimeoutError, unreachable };
        if (saysQt(description, "Proxy denied connection"))
            return Told {
                Error::UnknownProxyError,
                QCoreApplication::translate("NetworkFailure", "The proxy %1 refused the connection.").arg(proxy)
            };
        return std::nullopt;
    // Other failures go on to the host's sentences in `of`, so a failed handshake through a proxy
    // still names the host.
    default:
        return std::nullopt;
    }
}

bool isUnreachable(Error error)
{
    return error == Error::HostNotFoundError || error == Error::ConnectionRefusedError || error == Error::TimeoutError
        || error == Error::TemporaryNetworkFailureError || error == Error::NetworkSessionFailedError;
}

} // namespace

TransferError NetworkFailure::of(Error error, const QString& qtDescription, const QString& host,
                                 const QNetworkProxy& proxy)
{
    // Has to come before isUnreachable, which would blame the host for a connection the proxy
    // refused.
    if (proxy.type() != QNetworkProxy::NoProxy)
        if (const std::optional<Told> told = proxyFailure(error, qtDescription, nameOf(proxy)))
            return TransferError(told->sentence, told->code, qtDescription);
    if (isUnreachable(error))
        return TransferError(
            QCoreApplication::translate("NetworkFailure",
                                        "Could not reach %1. Check the internet connection, then press Play again.")
                .arg(host),
            error, qtDescription);
    // Qt's description is already part of this sentence, so it is not passed separately.
    if (error == Error::SslHandshakeFailedError)
        return TransferError(QCoreApplication::translate("NetworkFailure", "The secure connection to %1 failed: %2")
                                 .arg(host, qtDescription),
                             error);
    return TransferError(qtDescription, error);
}

bool NetworkFailure::cannotReach(Error error)
{
    // UnknownProxyError and ProxyAuthenticationRequiredError stay out, since there the proxy did
    // answer.
    return isUnreachable(error) || error == Error::ProxyConnectionRefusedError || error == Error::ProxyNotFoundError
        || error == Error::ProxyTimeoutError;
}

QNetworkProxy NetworkFailure::proxyFor(const QUrl& address)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(address));
    // Only the first entry of the list is used; an empty list counts as a direct connection.
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

#include "base/PlatformError.h"

PlatformError::PlatformError(QString text, QNetworkReply::NetworkError code, QString platformWords)
    : description(std::move(text))
    , networkError(code)
    , technical(std::move(platformWords))
    , m_utf8(description.toUtf8())
{ }

const char* PlatformError::what() const noexcept
{
    return m_utf8.constData();
}

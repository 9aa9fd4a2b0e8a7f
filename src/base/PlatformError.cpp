/*
 * Keeps the description also as UTF-8, so what() can return a pointer that lasts as long as the
 * exception.
 */
#include "base/PlatformError.h"

PlatformError::PlatformError(QString text, QString platformWords)
    : description(std::move(text))
    , technical(std::move(platformWords))
    , m_utf8(description.toUtf8())
{ }

const char* PlatformError::what() const noexcept
{
    return m_utf8.constData();
}

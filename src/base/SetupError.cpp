/*
 * Stores the message also as UTF-8, which what() points into.
 */
#include "base/SetupError.h"

SetupError::SetupError(QString text)
    : message(std::move(text))
    , m_utf8(message.toUtf8())
{ }

const char* SetupError::what() const noexcept
{
    return m_utf8.constData();
}

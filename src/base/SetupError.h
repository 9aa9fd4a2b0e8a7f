#pragma once

#include <QString>
#include <exception>

// The launcher's own failure: `message` is already the sentence the user reads.
class SetupError : public std::exception
{
public:
    explicit SetupError(QString message);

    QString message;

    const char* what() const noexcept override;

private:
    QByteArray m_utf8;
};

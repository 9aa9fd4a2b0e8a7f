#pragma once

#include <QNetworkReply>
#include <QString>
#include <exception>

// A failure of the platform (file system, process launch, network transfer), shown by its own description.
class PlatformError : public std::exception
{
public:
    explicit PlatformError(QString description, QNetworkReply::NetworkError networkError = QNetworkReply::NoError);

    QString description;
    QNetworkReply::NetworkError networkError;

    const char* what() const noexcept override;

private:
    QByteArray m_utf8;
};

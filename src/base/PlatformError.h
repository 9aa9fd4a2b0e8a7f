#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failure of the platform (file system, process launch, network transfer), shown by its own description.
class PlatformError : public std::exception
{
public:
    explicit PlatformError(QString description, QString technical = {});

    QString description;
    // The platform's own words, kept for the log when the description is a sentence of ours; empty otherwise.
    QString technical;

    const char* what() const noexcept override;

private:
    QByteArray m_utf8;
};

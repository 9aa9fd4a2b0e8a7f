#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

struct evp_md_ctx_st;
class LibCrypto;

// A SHA-512 digest worked out piece by piece with OpenSSL's EVP interface, the fastest measured here. Used on one
// thread at a time.
class Sha512
{
public:
    // Throws PlatformError when OpenSSL has no SHA-512.
    Sha512();

    void add(const char* data, qint64 length);
    // The digest of everything added, in lower-case hexadecimal; nothing more may be added afterwards.
    QString hex();

    // The digest of the regular file at `path`, read in 4 MiB chunks. Throws PlatformError.
    static QString ofFile(const QString& path);
    // How a file that could not be read for its digest is told.
    static QString unreadable(const QString& path, const QString& reason);

private:
    struct Free
    {
        void (*release)(evp_md_ctx_st*);
        void operator()(evp_md_ctx_st* context) const;
    };
    const LibCrypto& m_crypto;
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};

/*
 * Computes SHA-512 through the function table from LibCrypto. The constructor starts a context,
 * add() feeds it and hex() finishes it, in that order; ofFile() runs the whole sequence over a
 * file.
 */
#include "engine/Sha512.h"

#include "base/PlatformError.h"
#include "downloads/FileSystem.h"
#include "engine/LibCrypto.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <openssl/evp.h>

namespace {

constexpr qint64 readChunk = 4 * 1024 * 1024;

} // namespace

// m_crypto is declared before m_context, so it is bound by the time the context and its deleter
// are taken from it.
Sha512::Sha512()
    : m_crypto(LibCrypto::get())
    , m_context(m_crypto.newContext(), Free { m_crypto.freeContext })
{
    if (!m_context || m_crypto.digestInit(m_context.get(), m_crypto.sha512(), nullptr) != 1)
        throw PlatformError(LibCrypto::unavailable());
}

void Sha512::add(const char* data, qint64 length)
{
    m_crypto.digestUpdate(m_context.get(), data, static_cast<size_t>(length));
}

QString Sha512::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    m_crypto.digestFinal(m_context.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
}

QString Sha512::ofFile(const QString& path)
{
    QFile file;
    if (const std::optional<QString> failure = FileSystem::openRegular(file, path, QIODevice::ReadOnly))
        throw PlatformError(unreadable(path, *failure));
    Sha512 digest;
    QByteArray chunk(readChunk, Qt::Uninitialized);
    for (;;) {
        // A read may return less than a full chunk, so only `read` bytes are hashed.
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            throw PlatformError(unreadable(path, file.errorString()));
        if (read == 0)
            break;
        digest.add(chunk.constData(), read);
    }
    return digest.hex();
}

QString Sha512::unreadable(const QString& path, const QString& reason)
{
    // The two-argument arg() fills both places at once, so a "%2" inside the path stays as it is.
    return QCoreApplication::translate("EngineInstaller", "Could not read \"%1\": %2").arg(path, reason);
}

void Sha512::Free::operator()(evp_md_ctx_st* context) const
{
    release(context);
}

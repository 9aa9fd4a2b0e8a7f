/*
 * Loads libcrypto with dlopen the first time get() is called and fills a table of function
 * pointers for callers to use. The one instance is a function-local static, so if several threads
 * arrive at once, one builds it while the others wait. Its address is also published in an atomic,
 * which lets releaseThread() find out whether the library is open without opening it.
 */
#include "engine/LibCrypto.h"

#include "base/PlatformError.h"

#include <QCoreApplication>
#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<const LibCrypto*> opened = nullptr;

template<class Function> void resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    // dlerror() describes the latest failure, so it is read before any other dl call.
    if (!function)
        throw PlatformError(LibCrypto::unavailable(), QString::fromLocal8Bit(dlerror()));
}

} // namespace

LibCrypto::LibCrypto()
{
    // Never closed: OpenSSL keeps state for the whole process.
    void* library = dlopen(TARVEL_LIBCRYPTO, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw PlatformError(LibCrypto::unavailable(), QString::fromLocal8Bit(dlerror()));
    resolve(library, "EVP_MD_CTX_new", newContext);
    resolve(library, "EVP_MD_CTX_free", freeContext);
    resolve(library, "EVP_sha512", sha512);
    resolve(library, "EVP_DigestInit_ex", digestInit);
    resolve(library, "EVP_DigestUpdate", digestUpdate);
    resolve(library, "EVP_DigestFinal_ex", digestFinal);
    resolve(library, "OPENSSL_thread_stop", threadStop);
}

QString LibCrypto::unavailable()
{
    return QCoreApplication::translate("EngineInstaller", "The SHA-512 digest is not available.");
}

const LibCrypto& LibCrypto::get()
{
    // A failure leaves it unmade, so the next use tries again.
    static const LibCrypto loaded;
    opened = &loaded;
    return loaded;
}

void LibCrypto::releaseThread()
{
    if (const LibCrypto* library = opened)
        library->threadStop();
}

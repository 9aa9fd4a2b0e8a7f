#pragma once

#include <QString>

#include <openssl/crypto.h>
#include <openssl/evp.h>

// The OpenSSL functions the launcher hashes with, from libcrypto opened on first use rather than linked: the library
// is megabytes that the dynamic linker would otherwise load and bind before the window opens, while only an engine
// download is ever hashed. Qt opens OpenSSL the same way for its secure connections, and both get the same copy.
class LibCrypto
{
public:
    // Opens the library the first time, from any thread; throws PlatformError when it or a function is missing.
    static const LibCrypto& get();
    // "The SHA-512 digest is not available.", in the player's language.
    static QString unavailable();
    // Lets OpenSSL free what it keeps for the calling thread, if the library is open.
    static void releaseThread();

    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_sha512) sha512 = nullptr;
    decltype(&EVP_DigestInit_ex) digestInit = nullptr;
    decltype(&EVP_DigestUpdate) digestUpdate = nullptr;
    decltype(&EVP_DigestFinal_ex) digestFinal = nullptr;
    decltype(&OPENSSL_thread_stop) threadStop = nullptr;

private:
    LibCrypto();
};

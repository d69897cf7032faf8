/*
 * Signs receipt text and checks signatures with an Ed25519 key kept in a PEM file, calling OpenSSL
 * through function pointers bound at run time. The constructor loads the key, or makes and stores
 * one, and leaves key_ null when neither works; Sign then returns an empty text and Verify false.
 * Signatures travel as Base64, which the same bound library encodes and decodes. The helpers use
 * the bound table without checking it, so they may run only after CryptoApi has succeeded, which a
 * non-null key_ proves.
 */
#include "engine/sdk/ReceiptSigner.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

// Two steps are needed because # does not expand its argument: the outer macro expands
// OPENSSL_VERSION_MAJOR first, so a major version of 3 gives "libcrypto.so.3" and not the macro's
// own name.
#define ENGINE_STRINGIFY_INNER(x) #x
#define ENGINE_STRINGIFY(x) ENGINE_STRINGIFY_INNER(x)

// libcrypto's functions, from the library opened when the first signer is made (see
// SharedLibrary): only a purchase in the desktop test store needs one.
struct Crypto {
    decltype(&::EVP_EncodeBlock) EncodeBlock = nullptr;
    decltype(&::EVP_DecodeBlock) DecodeBlock = nullptr;
    decltype(&::PEM_read_PrivateKey) ReadPrivateKey = nullptr;
    decltype(&::PEM_write_PrivateKey) WritePrivateKey = nullptr;
    decltype(&::EVP_PKEY_get_id) PKEY_get_id = nullptr;
    decltype(&::EVP_PKEY_free) PKEY_free = nullptr;
    decltype(&::EVP_PKEY_CTX_new_id) PKEY_CTX_new_id = nullptr;
    decltype(&::EVP_PKEY_keygen_init) PKEY_keygen_init = nullptr;
    decltype(&::EVP_PKEY_keygen) PKEY_keygen = nullptr;
    decltype(&::EVP_PKEY_CTX_free) PKEY_CTX_free = nullptr;
    decltype(&::EVP_MD_CTX_new) MD_CTX_new = nullptr;
    decltype(&::EVP_MD_CTX_free) MD_CTX_free = nullptr;
    decltype(&::EVP_DigestSignInit) DigestSignInit = nullptr;
    decltype(&::EVP_DigestSign) DigestSign = nullptr;
    decltype(&::EVP_DigestVerifyInit) DigestVerifyInit = nullptr;
    decltype(&::EVP_DigestVerify) DigestVerify = nullptr;
};

// Null when the library cannot be loaded: the signer then has no key, as when none can be made.
const Crypto* CryptoApi() {
    // The static runs the lambda once, even when two threads ask first together, so a failed load
    // is logged once and not tried again in this process.
    static const Crypto* api = []() -> const Crypto* {
        static SharedLibrary lib("libcrypto.so." ENGINE_STRINGIFY(OPENSSL_VERSION_MAJOR));
        static Crypto c;
        // One missing function rejects the whole table, so callers need not test single pointers.
        bool ok = lib.Bind(c.EncodeBlock, "EVP_EncodeBlock") && lib.Bind(c.DecodeBlock, "EVP_DecodeBlock") &&
                  lib.Bind(c.ReadPrivateKey, "PEM_read_PrivateKey") &&
                  lib.Bind(c.WritePrivateKey, "PEM_write_PrivateKey") && lib.Bind(c.PKEY_get_id, "EVP_PKEY_get_id") &&
                  lib.Bind(c.PKEY_free, "EVP_PKEY_free") && lib.Bind(c.PKEY_CTX_new_id, "EVP_PKEY_CTX_new_id") &&
                  lib.Bind(c.PKEY_keygen_init, "EVP_PKEY_keygen_init") && lib.Bind(c.PKEY_keygen, "EVP_PKEY_keygen") &&
                  lib.Bind(c.PKEY_CTX_free, "EVP_PKEY_CTX_free") && lib.Bind(c.MD_CTX_new, "EVP_MD_CTX_new") &&
                  lib.Bind(c.MD_CTX_free, "EVP_MD_CTX_free") && lib.Bind(c.DigestSignInit, "EVP_DigestSignInit") &&
                  lib.Bind(c.DigestSign, "EVP_DigestSign") && lib.Bind(c.DigestVerifyInit, "EVP_DigestVerifyInit") &&
                  lib.Bind(c.DigestVerify, "EVP_DigestVerify");
        if (!ok) {
            Log::Error("Receipts cannot be signed: " + lib.error());
            return nullptr;
        }
        return &c;
    }();
    return api;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    // Each started group of 3 bytes gives 4 characters: a 64-byte signature takes 4 * ((64 + 2) /
    // 3) = 88. EVP_EncodeBlock also writes a closing zero, which lands on the string's own
    // terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = CryptoApi()->EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

bool FromBase64(const std::string& text, std::vector<unsigned char>& out) {
    if (text.empty() || text.size() % 4 != 0 || text.size() > 4096) return false;
    out.assign(3 * text.size() / 4, 0);
    int n = CryptoApi()->DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts the padding as data, so it is taken off here: 88 characters ending in
    // "==" decode to 66 bytes, of which 64 are the signature.
    std::size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

EVP_PKEY* LoadKey(const Crypto& crypto, const std::filesystem::path& file) {
    FILE* f = std::fopen(file.string().c_str(), "rb");
    if (!f) return nullptr;
    EVP_PKEY* key = crypto.ReadPrivateKey(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    // A PEM file can hold another kind of key. Such a key is freed and reported as absent, and the
    // constructor then makes a new one in its place.
    if (key && crypto.PKEY_get_id(key) != EVP_PKEY_ED25519) {
        crypto.PKEY_free(key);
        return nullptr;
    }
    return key;
}

EVP_PKEY* MakeKey(const Crypto& crypto, const std::filesystem::path& file) {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = crypto.PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx || crypto.PKEY_keygen_init(ctx) <= 0 || crypto.PKEY_keygen(ctx, &key) <= 0) key = nullptr;
    crypto.PKEY_CTX_free(ctx);
    if (!key) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The mask is narrowed before fopen so that a newly created key file never has group or other
    // access. It belongs to the whole process, so it is put back at once.
    const mode_t old = umask(077);
    FILE* f = std::fopen(file.string().c_str(), "wb");
    umask(old);
    bool written = f && crypto.WritePrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (f) std::fclose(f);
    // The key is returned even when it could not be stored: signing works for this run, but a
    // later run cannot load it and will not accept these signatures.
    if (!written) Log::Error("Could not store the test store's signing key: " + file.string());
    return key;
}

}  // namespace

ReceiptSigner::ReceiptSigner(std::filesystem::path keyFile) {
    const Crypto* crypto = CryptoApi();
    if (!crypto) return;
    const auto path = Storage::Resolve(keyFile);
    EVP_PKEY* key = LoadKey(*crypto, path);
    if (!key) key = MakeKey(*crypto, path);
    key_ = key;
}

ReceiptSigner::~ReceiptSigner() {
    if (key_) CryptoApi()->PKEY_free(static_cast<EVP_PKEY*>(key_));
}

std::string ReceiptSigner::Sign(const std::string& text) const {
    if (!key_) return {};
    const Crypto& crypto = *CryptoApi();
    EVP_MD_CTX* ctx = crypto.MD_CTX_new();
    std::vector<unsigned char> sig(64);
    std::size_t len = sig.size();
    // Ed25519 does its own hashing, so no digest is named, and OpenSSL offers it only through the
    // one-shot call.
    bool ok = ctx && crypto.DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
              crypto.DigestSign(ctx, sig.data(), &len, reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    crypto.MD_CTX_free(ctx);
    if (!ok) return {};
    sig.resize(len);
    return Base64(sig);
}

bool ReceiptSigner::Verify(const std::string& text, const std::string& signatureBase64) const {
    std::vector<unsigned char> sig;
    // The key is tested first because FromBase64 needs the bound library.
    if (!key_ || !FromBase64(signatureBase64, sig)) return false;
    const Crypto& crypto = *CryptoApi();
    EVP_MD_CTX* ctx = crypto.MD_CTX_new();
    bool ok = ctx && crypto.DigestVerifyInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
              crypto.DigestVerify(ctx, sig.data(), sig.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    crypto.MD_CTX_free(ctx);
    return ok;
}

}  // namespace engine

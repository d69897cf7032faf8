#include "engine/sdk/ReceiptSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

bool FromBase64(const std::string& text, std::vector<unsigned char>& out) {
    if (text.empty() || text.size() % 4 != 0 || text.size() > 4096) return false;
    out.assign(3 * text.size() / 4, 0);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    std::size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

EVP_PKEY* LoadKey(const std::filesystem::path& file) {
    FILE* f = std::fopen(file.string().c_str(), "rb");
    if (!f) return nullptr;
    EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (key && EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

EVP_PKEY* MakeKey(const std::filesystem::path& file) {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx || EVP_PKEY_keygen_init(ctx) <= 0 || EVP_PKEY_keygen(ctx, &key) <= 0) key = nullptr;
    EVP_PKEY_CTX_free(ctx);
    if (!key) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const mode_t old = umask(077);
    FILE* f = std::fopen(file.string().c_str(), "wb");
    umask(old);
    bool written = f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (f) std::fclose(f);
    if (!written) Log::Error("Could not store the test store's signing key: " + file.string());
    return key;
}

}  // namespace

ReceiptSigner::ReceiptSigner(std::filesystem::path keyFile) {
    const auto path = Storage::Resolve(keyFile);
    EVP_PKEY* key = LoadKey(path);
    if (!key) key = MakeKey(path);
    key_ = key;
}

ReceiptSigner::~ReceiptSigner() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

std::string ReceiptSigner::Sign(const std::string& text) const {
    if (!key_) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::vector<unsigned char> sig(64);
    std::size_t len = sig.size();
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
              EVP_DigestSign(ctx, sig.data(), &len, reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return {};
    sig.resize(len);
    return Base64(sig);
}

bool ReceiptSigner::Verify(const std::string& text, const std::string& signatureBase64) const {
    std::vector<unsigned char> sig;
    if (!key_ || !FromBase64(signatureBase64, sig)) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
              EVP_DigestVerify(ctx, sig.data(), sig.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Signs and checks the desktop test store's receipts with an Ed25519 key of this installation.
// The key is made on first use in the data folder (readable by the player only), never built in.
class ReceiptSigner {
public:
    explicit ReceiptSigner(std::filesystem::path keyFile);
    ~ReceiptSigner();
    ReceiptSigner(const ReceiptSigner&) = delete;
    ReceiptSigner& operator=(const ReceiptSigner&) = delete;

    bool Ready() const { return key_ != nullptr; }
    // Base64 signature of the text; empty when no key could be made.
    std::string Sign(const std::string& text) const;
    bool Verify(const std::string& text, const std::string& signatureBase64) const;

private:
    void* key_ = nullptr;  // EVP_PKEY
};

}  // namespace engine

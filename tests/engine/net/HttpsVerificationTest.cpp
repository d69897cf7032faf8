#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/TempDir.h"

namespace {

// A self-signed certificate for 127.0.0.1, made fresh for the test.
struct SelfSigned {
    // The struct owns both handles and frees them in its destructor, so share it by reference: a
    // copy would free them twice.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago to an hour ahead, so a small clock difference cannot make it
        // look not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // An address in a URL is matched against the IP entry of the subject alternative name;
        // CA:TRUE lets the certificate serve as its own issuer when it is the trusted bundle.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // The certificate stores a copy, so the extension must still be freed here.
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers the fields and extensions set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    bool WritePem(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        bool ok = PEM_write_X509(f, cert) == 1;
        std::fclose(f);
        return ok;
    }
};

void PollUntilDone(engine::HttpClient& client, const engine::HttpRequest& request) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(HttpsVerification, UntrustedCertificatesAreRefusedAndTrustedOnesAccepted) {
    SelfSigned identity;
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    // Binding first makes the port known before the blocking listen call moves to its own thread.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/config.json";

    auto client = std::make_unique<engine::HttpClient>();
    // The system store does not know this certificate: the transfer must fail, not go on unchecked.
    auto untrusted = client->Get(url);
    PollUntilDone(*client, *untrusted);
    EXPECT_EQ(untrusted->Result().error, engine::HttpError::Connection) << untrusted->Result().errorText;
    EXPECT_TRUE(untrusted->Result().body.empty());

    TempDir dir;
    ASSERT_TRUE(identity.WritePem((dir / "ca.pem").string()));
    engine::HttpOptions trusting;
    // Trust is given per request: the client and URL are the same as before, and only this option
    // turns the refusal into success.
    trusting.caBundlePath = (dir / "ca.pem").string();
    auto trusted = client->Get(url, trusting);
    PollUntilDone(*client, *trusted);
    EXPECT_EQ(trusted->Result().error, engine::HttpError::None) << trusted->Result().errorText;
    EXPECT_EQ(trusted->Result().BodyText(), "{}");

    // The certificate names 127.0.0.1 only; the same server reached by another name is refused.
    auto wrongName = client->Get("https://localhost:" + std::to_string(port) + "/config.json", trusting);
    PollUntilDone(*client, *wrongName);
    EXPECT_EQ(wrongName->Result().error, engine::HttpError::Connection) << wrongName->Result().errorText;

    client.reset();  // closes the kept-alive connection so the server stops at once
    server.stop();
    // The thread stays inside listen_after_bind until stop, so joining earlier would hang; leaving
    // it unjoined would end the process in std::thread's destructor.
    thread.join();
}

TEST(HttpsVerification, ASecureAddressNeverRedirectsToPlainHttp) {
    SelfSigned identity;
    httplib::Server plain;
    plain.Get("/config.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    int plainPort = plain.bind_to_any_port("127.0.0.1");
    std::thread plainThread([&] { plain.listen_after_bind(); });

    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    // Declared before the handlers because they capture it by reference; it gets its value at
    // bind, before any request can read it.
    int port = 0;
    server.Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + "/config.json");
    });
    server.Get("/to-secure", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("https://127.0.0.1:" + std::to_string(port) + "/config.json");
    });
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running() || !plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    TempDir dir;
    ASSERT_TRUE(identity.WritePem((dir / "ca.pem").string()));
    engine::HttpOptions trusting;
    trusting.caBundlePath = (dir / "ca.pem").string();
    auto client = std::make_unique<engine::HttpClient>();
    const std::string base = "https://127.0.0.1:" + std::to_string(port);

    auto downgraded = client->Get(base + "/to-plain", trusting);
    PollUntilDone(*client, *downgraded);
    EXPECT_FALSE(downgraded->Result().Ok());
    // The plain server would have answered with this text, so finding it would mean the redirect
    // was followed.
    EXPECT_NE(downgraded->Result().BodyText(), "plain");

    // The counterpart: a redirect that stays on HTTPS is followed, and the bundle given for the
    // first address also covers the second.
    auto secure = client->Get(base + "/to-secure", trusting);
    PollUntilDone(*client, *secure);
    EXPECT_TRUE(secure->Result().Ok()) << secure->Result().errorText;
    EXPECT_EQ(secure->Result().BodyText(), "secure");

    // A plain address may still be redirected to a secure one or another plain one.
    auto plainToPlain = client->Get("http://127.0.0.1:" + std::to_string(plainPort) + "/config.json");
    PollUntilDone(*client, *plainToPlain);
    EXPECT_EQ(plainToPlain->Result().BodyText(), "plain");

    client.reset();
    server.stop();
    plain.stop();
    thread.join();
    plainThread.join();
}

}  // namespace

#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Per-request limits. Certificate checks are always on and cannot be switched off here.
struct HttpOptions {
    // Time allowed to establish the connection (including name resolution and TLS handshake).
    double connectTimeoutSeconds = 10.0;
    // Time allowed for the whole transfer; a server that stalls mid-body ends as a time-out.
    double totalTimeoutSeconds = 30.0;
    // Largest body accepted; a longer one ends the transfer as TooLarge.
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    // Redirects followed (http and https only).
    long maxRedirects = 5;
    // Extra trusted certificates (PEM file) on top of the system store; empty for the system store only.
    std::string caBundlePath;
};

}  // namespace engine

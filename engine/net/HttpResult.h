#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a request ended without a usable body. Anything but None means "treat as failed".
enum class HttpError {
    None,
    Connection,  // name resolution, refused connection, TLS failure, broken transfer
    Timeout,     // the connect or the total time-out fired
    HttpStatus,  // the server answered with a status of 400 or above
    TooLarge,    // the body went over the request's size cap
    Cancelled,   // cancelled by the caller, or the client shut down first
};

std::string_view ToString(HttpError error);

// The outcome of one HTTP request.
struct HttpResult {
    HttpError error = HttpError::None;
    long status = 0;  // the HTTP status code, 0 when no response arrived
    std::vector<std::uint8_t> body;
    std::string errorText;  // a readable reason when error is not None

    bool Ok() const { return error == HttpError::None; }
    std::string BodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace engine

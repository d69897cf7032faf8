#pragma once
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResult.h"

namespace engine {

class HttpClient;

// One GET in flight. The client fills the result when it polls the finished transfer; the caller
// checks IsDone() once per frame (for example from a routine's WaitUntil).
class HttpRequest {
public:
    HttpRequest(std::string url, HttpOptions options) : url_(std::move(url)), options_(std::move(options)) {}

    const std::string& Url() const { return url_; }
    const HttpOptions& Options() const { return options_; }
    bool IsDone() const { return done_; }
    // Valid once IsDone() is true.
    const HttpResult& Result() const { return result_; }
    // Ends the request with HttpError::Cancelled at the client's next poll (at once when not started).
    void Cancel() { cancelRequested_ = true; }
    bool CancelRequested() const { return cancelRequested_; }

private:
    friend class HttpClient;
    void Finish(HttpResult result) {
        result_ = std::move(result);
        done_ = true;
    }

    std::string url_;
    HttpOptions options_;
    HttpResult result_;
    bool done_ = false;
    bool cancelRequested_ = false;
};

}  // namespace engine

#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {

std::string_view ToString(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::Connection: return "Connection";
        case HttpError::Timeout: return "Timeout";
        case HttpError::HttpStatus: return "HttpStatus";
        case HttpError::TooLarge: return "TooLarge";
        case HttpError::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

namespace {

// libcurl's functions, from the library opened on the first request (see SharedLibrary).
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// libcurl opened and its functions found. Made once and kept for the
// whole run, like the library itself.
struct CurlLibrary {
    SharedLibrary lib{"libcurl.so.4"};
    Curl api;
    bool ok = false;
};

CurlLibrary* OpenCurl() {
    auto* l = new CurlLibrary;
    Curl& c = l->api;
    SharedLibrary& lib = l->lib;
    l->ok = lib.Bind(c.global_init, "curl_global_init") && lib.Bind(c.multi_init, "curl_multi_init") &&
            lib.Bind(c.multi_cleanup, "curl_multi_cleanup") && lib.Bind(c.multi_add_handle, "curl_multi_add_handle") &&
            lib.Bind(c.multi_remove_handle, "curl_multi_remove_handle") &&
            lib.Bind(c.multi_perform, "curl_multi_perform") && lib.Bind(c.multi_info_read, "curl_multi_info_read") &&
            lib.Bind(c.easy_init, "curl_easy_init") && lib.Bind(c.easy_cleanup, "curl_easy_cleanup") &&
            lib.Bind(c.easy_setopt, "curl_easy_setopt") && lib.Bind(c.easy_getinfo, "curl_easy_getinfo") &&
            lib.Bind(c.easy_strerror, "curl_easy_strerror") && lib.Bind(c.slist_append, "curl_slist_append") &&
            lib.Bind(c.slist_free_all, "curl_slist_free_all");
    return l;
}

// libcurl opened on a worker thread, so that no frame waits the 10 ms it takes: ahead of the
// first request (HttpClient::OpenLibraryAhead) or by it. The worker only opens the library and
// finds its functions. Initialising it (1 ms) is left to the main thread: it sets up the TLS
// library, which registers its own clean-up at exit, and a clean-up registered by the worker
// would run before the worker had been waited for if the process ended meanwhile. What a request
// logs it still logs itself, on the main thread.
struct Opening {
    std::mutex mutex;
    std::thread worker;
    std::atomic<bool> finished{false};  // the worker is done; its result is read once joined
    CurlLibrary* opened = nullptr;
    bool started = false;
    ~Opening() {
        if (worker.joinable()) worker.join();
    }
};

Opening& LibraryOpening() {
    static Opening opening;
    return opening;
}

// A new thread starts on the core of the thread that made it, and the system may leave it there
// for several milliseconds, taking half of that core from the frame the opening is meant to stay
// out of: the worker moves to any other core the process may use before it opens anything.
void KeepOffCpu(int cpu) {
    cpu_set_t allowed;
    if (cpu < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(cpu, &allowed)) return;
    if (CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(cpu, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);
}

void StartOpening() {
    Opening& o = LibraryOpening();
    std::lock_guard lock(o.mutex);
    if (o.started) return;
    o.started = true;
    try {
        o.worker = std::thread([&o, cpu = sched_getcpu()] {
            KeepOffCpu(cpu);
            o.opened = OpenCurl();
            o.finished.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first request opens the library itself, and waits for it.
    }
}

// libcurl for every request, taken over from the worker (waiting for it if it is still at work)
// or opened here when no worker could be started; null when it cannot be loaded (every request
// then ends as a connection failure, as it would without a network).
const Curl* CurlApi() {
    static const Curl* api = []() -> const Curl* {
        CurlLibrary* l = nullptr;
        {
            Opening& o = LibraryOpening();
            std::lock_guard lock(o.mutex);
            o.started = true;
            if (o.worker.joinable()) {
                o.worker.join();
                l = o.opened;
            }
        }
        if (!l) l = OpenCurl();
        if (!l->ok) {
            Log::Error("HTTP is unavailable: " + l->lib.error());
            return nullptr;
        }
        l->api.global_init(CURL_GLOBAL_DEFAULT);
        return &l->api;
    }();
    return api;
}

// Whether CurlApi() would still wait for the worker; starts the worker when nothing opened the
// library yet.
bool LibraryStillOpening() {
    static bool taken = false;  // CurlApi() has its answer
    if (taken) return false;
    StartOpening();
    Opening& o = LibraryOpening();
    bool working;
    {
        std::lock_guard lock(o.mutex);
        working = o.worker.joinable() && !o.finished.load(std::memory_order_acquire);
    }
    if (working) return true;
    CurlApi();
    taken = true;
    return false;
}

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    std::size_t cap = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string postBody;  // kept alive for curl until the transfer ends
    curl_slist* headers = nullptr;
    ~Transfer() {
        if (headers) CurlApi()->slist_free_all(headers);
    }
};

bool IsHttpsUrl(const std::string& url) {
    if (url.size() < 8) return false;
    std::string scheme = url.substr(0, 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "https://";
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Stop reading as soon as the cap would be passed, so a hostile server cannot fill memory.
    if (n > t->cap || t->body.size() > t->cap - n) {
        t->tooLarge = true;
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

long ToMilliseconds(double seconds) {
    if (!(seconds > 0.0)) return 1;
    double ms = seconds * 1000.0;
    return ms > 2.0e9 ? 2000000000L : std::max(1L, static_cast<long>(ms));
}

}  // namespace

// A request made while the library was still opening: started as soon as it is open, in the
// order the requests were made.
struct Waiting {
    std::shared_ptr<HttpRequest> request;
    bool post = false;
    std::string postBody;
    std::string contentType;
};

struct HttpClient::Impl {
    // Made with the first request, so a run without requests never loads libcurl.
    CURLM* multi = nullptr;
    bool started = false;
    std::vector<Waiting> waiting;

    bool Start() {
        if (!started) {
            started = true;
            if (const Curl* curl = CurlApi()) multi = curl->multi_init();
        }
        return multi != nullptr;
    }
    std::vector<std::unique_ptr<Transfer>> transfers;

    void Finish(Transfer& t, HttpResult result) {
        if (t.easy) {
            CurlApi()->multi_remove_handle(multi, t.easy);
            CurlApi()->easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        t.request->Finish(std::move(result));
    }

    HttpResult ResultOf(Transfer& t, CURLcode code) {
        HttpResult r;
        const Curl& curl = *CurlApi();
        curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        std::string detail = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl.easy_strerror(code));
        if (code == CURLE_OK) {
            r.body = std::move(t.body);
            if (r.status >= 400) {
                r.error = HttpError::HttpStatus;
                r.errorText = "HTTP error " + std::to_string(r.status);
            }
            return r;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = HttpError::Timeout;
        } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.tooLarge)) {
            r.error = HttpError::TooLarge;
            detail = "response body is larger than " + std::to_string(t.cap) + " bytes";
        } else {
            r.error = HttpError::Connection;
        }
        r.errorText = detail;
        return r;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

void HttpClient::OpenLibraryAhead() { StartOpening(); }

HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) {
        impl_->Finish(*t, HttpResult{HttpError::Cancelled, 0, {}, "the HTTP client shut down"});
    }
    impl_->transfers.clear();
    for (auto& w : impl_->waiting) w.request->Finish(HttpResult{HttpError::Cancelled, 0, {}, "the HTTP client shut down"});
    impl_->waiting.clear();
    if (impl_->multi) CurlApi()->multi_cleanup(impl_->multi);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Start(url, options, nullptr, {});
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                                              const HttpOptions& options) {
    return Start(url, options, &body, contentType);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const HttpOptions& options, std::string* postBody,
                                               const std::string& contentType) {
    auto request = std::make_shared<HttpRequest>(url, options);
    Waiting w{request, postBody != nullptr, postBody ? std::move(*postBody) : std::string(), contentType};
    impl_->waiting.push_back(std::move(w));
    StartWaiting();
    return request;
}

void HttpClient::StartWaiting() {
    if (impl_->waiting.empty() || LibraryStillOpening()) return;
    // Taken out first: a transfer that fails to start finishes its request at once.
    std::vector<Waiting> ready = std::move(impl_->waiting);
    impl_->waiting.clear();
    for (auto& w : ready) Begin(w.request, w.post ? &w.postBody : nullptr, w.contentType);
}

void HttpClient::Begin(const std::shared_ptr<HttpRequest>& request, std::string* postBody, const std::string& contentType) {
    const std::string& url = request->Url();
    const HttpOptions& options = request->Options();
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = options.maxBodyBytes;
    t->easy = impl_->Start() ? CurlApi()->easy_init() : nullptr;
    if (!t->easy) {
        request->Finish(HttpResult{HttpError::Connection, 0, {}, "could not create an HTTP transfer"});
        return;
    }
    CURL* e = t->easy;
    const Curl& curl = *CurlApi();
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    if (postBody) {
        t->postBody = std::move(*postBody);
        t->headers = curl.slist_append(nullptr, ("Content-Type: " + contentType).c_str());
        curl.easy_setopt(e, CURLOPT_POST, 1L);
        curl.easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    } else {
        curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(options.connectTimeoutSeconds));
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, ToMilliseconds(options.totalTimeoutSeconds));
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
    // Only web addresses: a configured or redirected address must not reach files or other schemes.
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure address stays secure: a redirect to plain http would hand the answer to anyone on
    // the way, so it ends the transfer instead.
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(url) ? "https" : "http,https");
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundlePath.empty()) curl.easy_setopt(e, CURLOPT_CAINFO, options.caBundlePath.c_str());
    curl.easy_setopt(e, CURLOPT_USERAGENT, "supermarket-engine/1");
    if (curl.multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl.easy_cleanup(e);
        t->easy = nullptr;
        request->Finish(HttpResult{HttpError::Connection, 0, {}, "could not start an HTTP transfer"});
        return;
    }
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::Poll() {
    std::erase_if(impl_->waiting, [](const Waiting& w) {
        if (!w.request->CancelRequested()) return false;
        w.request->Finish(HttpResult{HttpError::Cancelled, 0, {}, "the request was cancelled"});
        return true;
    });
    StartWaiting();
    auto& transfers = impl_->transfers;
    for (auto& t : transfers) {
        if (t->request->CancelRequested()) {
            impl_->Finish(*t, HttpResult{HttpError::Cancelled, 0, {}, "the request was cancelled"});
        }
    }
    std::erase_if(transfers, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
    if (transfers.empty()) return;

    int running = 0;
    const Curl& curl = *CurlApi();
    curl.multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
        if (it == transfers.end()) continue;
        CURLcode code = msg->data.result;
        HttpResult result = impl_->ResultOf(**it, code);
        impl_->Finish(**it, std::move(result));
    }
    std::erase_if(transfers, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
}

int HttpClient::PendingCount() const { return static_cast<int>(impl_->transfers.size() + impl_->waiting.size()); }

}  // namespace engine

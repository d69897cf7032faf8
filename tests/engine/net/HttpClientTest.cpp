/*
 * Runs an HTTP client against a loopback server and checks how each kind of ending is reported:
 * success, error status, timeout, oversized body, failed connection, cancellation and shutdown.
 * The fixture registers the routes and starts the server before every test. Get returns a shared
 * request without waiting for it, Poll moves the client's transfers forward, and the outcome is
 * read from Result once IsDone is true, so the tests poll in a loop before looking at the result.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::HttpError;

// Polls as a frame loop would until the request ends (or a generous real-time limit passes).
void PollUntilDone(engine::HttpClient& client, const engine::HttpRequest& request, double limitSeconds = 15.0) {
    // Giving up is silent: the helper returns at the deadline without failing the test, so callers
    // check IsDone themselves. Poll serves the whole client, so its other requests advance here
    // too.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A path the loopback server serves and how a request for it ends.
struct ResponseCase {
    const char* path;
    HttpError error;
    long status;
    const char* body;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Routes are registered before Start, so no request can arrive while they are still being
    // added.
    void SetUp() override {
        server.Serve("/config.json", 200, R"({"app_id":"abc"})");
        server.Serve("/missing", 404, "not here", "text/plain");
        server.Serve("/broken", 500, "oops", "text/plain");
        server.Serve("/malformed", 200, "{\"app_id\": ", "application/json");
        server.Serve("/big", 200, std::string(300 * 1024, 'b'), "application/octet-stream");
        // A chunked response has no Content-Length, so a client learns its size only as the data
        // arrives.
        server.ServeChunked("/big-chunked", 2 * 1024 * 1024);
        server.ServeStalled("/stall");
        server.Start();
    }
    testsupport::LoopbackHttpServer server;
    // Declared after the server, so it is destroyed first, while the server still exists.
    engine::HttpClient client;
};

TEST_F(HttpClientTest, ResponsesMapToErrorKindStatusAndBody) {
    const ResponseCase cases[] = {
        {"/config.json", HttpError::None, 200, R"({"app_id":"abc"})"},
        // A malformed document is still a successful transfer; judging it is the reader's job.
        {"/malformed", HttpError::None, 200, "{\"app_id\": "},
        {"/missing", HttpError::HttpStatus, 404, "not here"},
        {"/broken", HttpError::HttpStatus, 500, "oops"},
    };
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = client.Get(server.Url(c.path));
        EXPECT_FALSE(request->IsDone()) << "a request never finishes inside Get";
        PollUntilDone(client, *request);
        ASSERT_TRUE(request->IsDone());
        const auto& r = request->Result();
        EXPECT_EQ(r.error, c.error) << r.errorText;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.BodyText(), c.body);
        EXPECT_EQ(r.Ok(), c.error == HttpError::None);
        // For an error status the text has to contain the number, for example 404 for /missing,
        // while the body the server sent is still delivered.
        if (!r.Ok()) {
            EXPECT_NE(r.errorText.find(std::to_string(c.status)), std::string::npos) << r.errorText;
        }
    }
}

TEST_F(HttpClientTest, StalledServerEndsInTimeout) {
    engine::HttpOptions options;
    options.totalTimeoutSeconds = 0.3;
    auto start = std::chrono::steady_clock::now();
    auto request = client.Get(server.Url("/stall"), options);
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result().error, HttpError::Timeout) << request->Result().errorText;
    EXPECT_TRUE(request->Result().body.empty());
    EXPECT_FALSE(request->Result().errorText.empty());
    // Ending at all is not enough: the 0.3 s limit must act well before the helper's own 15 s,
    // with slack for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(HttpClientTest, BodyOverTheCapIsRefused) {
    engine::HttpOptions options;
    // 100 KiB is 102400 bytes, below both the 307200 of /big and the 2097152 of /big-chunked. The
    // body must come back empty, not cut off at the cap.
    options.maxBodyBytes = 100 * 1024;
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        auto request = client.Get(server.Url(path), options);
        PollUntilDone(client, *request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result().error, HttpError::TooLarge) << request->Result().errorText;
        EXPECT_TRUE(request->Result().body.empty());
    }
    // A body of exactly the cap still arrives.
    options.maxBodyBytes = 300 * 1024;
    auto exact = client.Get(server.Url("/big"), options);
    PollUntilDone(client, *exact);
    EXPECT_EQ(exact->Result().error, HttpError::None) << exact->Result().errorText;
    EXPECT_EQ(exact->Result().body.size(), 300u * 1024u);
}

TEST_F(HttpClientTest, UnreachableServerAndBadAddressesAreConnectionErrors) {
    // Grab a free port and close it again, so nothing listens there.
    int freePort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, which asks the kernel to pick a free one; getsockname then
        // tells which, in network byte order.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        freePort = ntohs(addr.sin_port);
        ::close(fd);
    }
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(freePort) + "/config.json",
        "file:///etc/passwd",  // only web addresses are fetched
        "",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        auto request = client.Get(url);
        PollUntilDone(client, *request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result().error, HttpError::Connection) << request->Result().errorText;
        // No HTTP response was received in these cases, so status stays 0 and the error text must
        // say something instead.
        EXPECT_EQ(request->Result().status, 0);
        EXPECT_FALSE(request->Result().errorText.empty());
    }
}

TEST_F(HttpClientTest, CancelAndShutdownEndRequestsAsCancelled) {
    auto cancelled = client.Get(server.Url("/stall"));
    // Gives the transfer a chance to start before it is cancelled; the poll after Cancel is the
    // latest point at which it may end.
    client.Poll();
    cancelled->Cancel();
    client.Poll();
    ASSERT_TRUE(cancelled->IsDone());
    EXPECT_EQ(cancelled->Result().error, HttpError::Cancelled);

    // Held outside the inner scope, so the request outlives its client and its result can still be
    // read after the client's destructor has ended it.
    std::shared_ptr<engine::HttpRequest> orphan;
    {
        engine::HttpClient shortLived;
        orphan = shortLived.Get(server.Url("/stall"));
        shortLived.Poll();
    }
    ASSERT_TRUE(orphan->IsDone());
    EXPECT_EQ(orphan->Result().error, HttpError::Cancelled);
}

// A returning player's start has the network library opened on a worker while the scene loads;
// requests made before it is open wait in the client without holding up the frame, then start
// in the order they were made. Whether the library is still opening when they are made or already
// open (another test of this process may have opened it), every request ends as it would have.
TEST_F(HttpClientTest, RequestsMadeWhileTheLibraryOpensEndAsTheyWouldHave) {
    engine::HttpClient::OpenLibraryAhead();
    engine::HttpClient::OpenLibraryAhead();  // a second call changes nothing
    const ResponseCase cases[] = {
        {"/config.json", HttpError::None, 200, R"({"app_id":"abc"})"},
        {"/missing", HttpError::HttpStatus, 404, "not here"},
        {"/malformed", HttpError::None, 200, "{\"app_id\": "},
    };
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (const ResponseCase& c : cases) requests.push_back(client.Get(server.Url(c.path)));
    auto cancelled = client.Get(server.Url("/stall"));
    cancelled->Cancel();
    std::shared_ptr<engine::HttpRequest> orphan;
    {
        engine::HttpClient shortLived;
        orphan = shortLived.Get(server.Url("/stall"));
    }
    // Nothing polled this client; its destructor alone ended the request. The exact text matters
    // because shutdown and cancellation share one error kind.
    ASSERT_TRUE(orphan->IsDone());
    EXPECT_EQ(orphan->Result().error, HttpError::Cancelled);
    EXPECT_EQ(orphan->Result().errorText, "the HTTP client shut down");

    // Three from cases plus the cancelled one make 4: Cancel alone does not remove a request, and
    // the orphan belonged to another client.
    EXPECT_EQ(client.PendingCount(), 4) << "a request waiting for the library is still pending";
    for (const auto& r : requests) EXPECT_FALSE(r->IsDone()) << "a request never finishes inside Get";
    // A single poll must complete the cancellation, whether or not the library is open yet.
    client.Poll();
    ASSERT_TRUE(cancelled->IsDone());
    EXPECT_EQ(cancelled->Result().error, HttpError::Cancelled);
    EXPECT_EQ(cancelled->Result().errorText, "the request was cancelled");
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        PollUntilDone(client, *requests[i]);
        ASSERT_TRUE(requests[i]->IsDone());
        const auto& r = requests[i]->Result();
        EXPECT_EQ(r.error, cases[i].error) << r.errorText;
        EXPECT_EQ(r.status, cases[i].status);
        EXPECT_EQ(r.BodyText(), cases[i].body);
    }
    EXPECT_EQ(client.PendingCount(), 0);
}

TEST_F(HttpClientTest, ParallelRequestsFinishIndependently) {
    engine::HttpOptions quick;
    quick.totalTimeoutSeconds = 0.5;
    // The stalled request goes in first: if the client handled one at a time, the other two would
    // wait behind it. Only this one has the 0.5 s limit.
    auto stalled = client.Get(server.Url("/stall"), quick);
    auto good = client.Get(server.Url("/config.json"));
    auto missing = client.Get(server.Url("/missing"));
    PollUntilDone(client, *good);
    PollUntilDone(client, *missing);
    EXPECT_TRUE(good->Result().Ok());
    EXPECT_EQ(missing->Result().status, 404);
    PollUntilDone(client, *stalled);
    EXPECT_EQ(stalled->Result().error, HttpError::Timeout);
    EXPECT_EQ(client.PendingCount(), 0);
}

}  // namespace

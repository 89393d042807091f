/*
 * Checks page fetching against a loopback server that the tests share: a good page, a row of
 * failing servers, certificate trust, address filtering and cancelling. The fixture picks up the
 * server in SetUp, and Fetch starts a request and blocks until it ends, so a test can read status,
 * text and error straight away. Failures arrive as error text on a finished request, so the tests
 * compare the start of that text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/net/HttpRequest.h"
#include "tests/support/LoopbackServer.h"

namespace {

using tr::net::HttpOptions;
using tr::net::HttpRequest;

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = &tr::test::LoopbackServer::Shared();
    // A fatal failure in SetUp keeps the test body from running, so no test uses a server that is
    // not up.
    ASSERT_TRUE(server->Started()) << "the loopback server did not start";
  }

  // Waits on the socket (not on a clock) until the request ends; the guard only stops a hang.
  static std::shared_ptr<HttpRequest> Fetch(const std::string& url, const HttpOptions& options = Short()) {
    auto r = HttpRequest::Get(url, options);
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop leaves as soon as Wait reports the end. If the guard runs out first, the request is
    // returned unfinished, which is why callers check isDone().
    while (!r->Wait(100) && std::chrono::steady_clock::now() < guard) {
    }
    return r;
  }
  // The product's limits with a one-second low-speed window, so the slow cases end quickly.
  static HttpOptions Short() {
    HttpOptions o;
    o.lowSpeedSeconds = 1;
    o.connectTimeoutSeconds = 2;
    return o;
  }
  static tr::test::LoopbackServer* server;
};
tr::test::LoopbackServer* HttpRequestTest::server = nullptr;

TEST_F(HttpRequestTest, FetchesAPageAsText) {
  auto r = Fetch(server->Http("/en.html"));
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->status(), 200);
  std::ifstream f(std::string(TENRING_SOURCE_DIR) + "/assets/policy/en.html", std::ios::binary);
  std::stringstream expected;
  expected << f.rdbuf();
  EXPECT_EQ(r->text(), expected.str());
}

TEST_F(HttpRequestTest, EveryBadServerEndsInAnErrorThatSaysWhatHappened) {
  struct Case {
    std::string url;
    std::string error;  // the start of the error text
  } cases[] = {
      {server->Http("/loop"), "more than 5 redirects"},
      {server->Http("/big"), "page larger than 2 MiB"},
      {server->Http("/slow"), "timed out after 1 s"},
      {server->Silent(), "timed out after 1 s"},
      {server->Https("/en.html"), "certificate not trusted"},
      {server->Http("/missing"), "HTTP status 404"},
      {"http://127.0.0.1:1/", "could not connect to"},
  };
  for (const Case& c : cases) {
    auto r = Fetch(c.url);
    ASSERT_TRUE(r->isDone()) << c.url;
    EXPECT_EQ(r->error().substr(0, c.error.size()), c.error) << c.url << ": " << r->error();
    // A failed request gives no partial page, even for /big, which fails on its size.
    EXPECT_EQ(r->text(), "") << c.url;
  }
}

TEST_F(HttpRequestTest, TheUntrustedCertificateIsTheOnlyFaultOfTheHttpsServer) {
  HttpOptions trusting = Short();
  // Same server and page as in the failing case above; the CA file alone turns the failure into a
  // success.
  trusting.caFile = server->certFile;
  auto r = Fetch(server->Https("/en.html"), trusting);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->status(), 200);
  // Trusted or not, a redirect from https down to http is refused.
  auto down = Fetch(server->Https("/to-http"), trusting);
  // 35 is the length of the expected text, so this compares the start and lets details follow.
  EXPECT_EQ(down->error().substr(0, 35), "redirect from https to http refused");
}

TEST_F(HttpRequestTest, OnlyHttpAndHttpsAddressesAreFetched) {
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "http://",
                          "https:///x", "http://host/a b", "127.0.0.1/en.html", ""}) {
    EXPECT_FALSE(HttpRequest::IsAllowedUrl(url)) << url;
    auto r = HttpRequest::Get(url);
    // No Wait before this: a refused address must come back from Get already finished.
    EXPECT_TRUE(r->isDone()) << url;
    EXPECT_EQ(r->error().rfind("not an http or https address", 0), 0u) << url;
  }
  EXPECT_TRUE(HttpRequest::IsAllowedUrl("HTTPS://example.org/p.html"));
}

TEST_F(HttpRequestTest, DroppingARequestInFlightCancelsIt) {
  auto r = HttpRequest::Get(server->Silent(), Short());
  EXPECT_FALSE(r->Poll());
  std::weak_ptr<HttpRequest> weak = r;
  r.reset();
  // Expiry shows that r was the sole owner; a reference still held by the transfer would keep the
  // request alive here.
  EXPECT_TRUE(weak.expired());
}

}  // namespace

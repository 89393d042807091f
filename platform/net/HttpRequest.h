#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace tr::net {

// Limits of one GET. The defaults are the product's; tests shorten the time windows.
struct HttpOptions {
  static constexpr long MAX_BYTES = 2L * 1024 * 1024;
  static constexpr int MAX_REDIRECTS = 5;

  long maxBytes = MAX_BYTES;
  int maxRedirects = MAX_REDIRECTS;
  long connectTimeoutSeconds = 10;
  // A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds ends with a time-out, so a
  // server that trickles bytes or never answers cannot hold the request open.
  long lowSpeedSeconds = 10;
  long lowSpeedBytesPerSecond = 64;
  // Extra trusted certificates (PEM file); empty = the system's store only.
  std::string caFile;
};

// One HTTP GET of a page as text, on libcurl's multi interface: Poll() advances it without
// blocking and is called from the frame loop (a routine's wait). Only http and https addresses
// are accepted; certificates are verified; at most maxRedirects redirects are followed, and never
// from https to http; a body above maxBytes is an error. Destroying the request cancels it.
class HttpRequest {
 public:
  // Whether url is an http:// or https:// address (the only ones a request accepts).
  static bool IsAllowedUrl(std::string_view url);

  static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Advances the transfer without blocking; true once it is done (successfully or not).
  bool Poll();
  // Blocks up to timeoutMs for network activity, then polls. For tools and tests, never the frame loop.
  bool Wait(int timeoutMs);
  bool isDone() const { return done; }
  // Empty on success; otherwise says what happened ("timed out after 10 s", "page larger than 2 MiB").
  const std::string& error() const { return errorText; }
  const std::string& text() const { return body; }
  long status() const { return httpStatus; }
  const std::string& url() const { return requestUrl; }

 private:
  struct Curl;
  HttpRequest(std::string url, HttpOptions options);
  void Start();
  void Finish(int code);
  void Fail(std::string error);
  static size_t OnData(char* data, size_t size, size_t count, void* self);

  std::string requestUrl;
  HttpOptions options;
  std::unique_ptr<Curl> curl;
  std::string body;
  std::string errorText;
  long httpStatus = 0;
  bool done = false;
  bool tooLarge = false;
};

}  // namespace tr::net

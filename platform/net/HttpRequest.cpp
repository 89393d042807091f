/*
 * Fetches one page with libcurl, driven by repeated calls to Poll. Get checks the address and
 * calls Start, which sets up a transfer; OnData collects the body, and Poll passes the result to
 * Finish. Finish ends the request, or checks a redirect and calls Start again for the next
 * address. Each failure goes through Fail, and done is set only there and at the end of Finish.
 */
#include "platform/net/HttpRequest.h"

#include <curl/curl.h>

#include <mutex>

namespace tr::net {

namespace {

// Ignores ASCII case in s only, so prefix must be given in lower case.
bool StartsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsHttps(std::string_view url) {
  return StartsWith(url, "https://");
}

// Whole MiB are shortened: 2097152 gives "2 MiB", 1500 gives "1500 bytes".
std::string SizeText(long bytes) {
  constexpr long MIB = 1024L * 1024;
  if (bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns the curl handles. The multi handle outlives each hop, while the easy handle is replaced for
// every redirect.
struct HttpRequest::Curl {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string current;  // the address being fetched (after redirects)
  int redirects = 0;

  void Release() {
    if (easy) {
      // An easy handle must leave its multi handle before it is cleaned up.
      if (multi) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
  }
  ~Curl() {
    Release();
    if (multi) curl_multi_cleanup(multi);
  }
};

bool HttpRequest::IsAllowedUrl(std::string_view url) {
  // The length of the scheme, 8 or 7, which is also the index where the host begins; 0 means
  // neither scheme.
  const size_t scheme = IsHttps(url) ? 8 : StartsWith(url, "http://") ? 7 : 0;
  // A host must follow the scheme; spaces and control characters are never part of an address.
  if (scheme == 0 || url.size() == scheme || url[scheme] == '/') return false;
  // Compared as unsigned, since bytes from 0x80 up may be negative as char and would count as
  // control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

// Never returns null: a refused address gives a request that is already done, with its error set.
std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(url, options));
  if (!IsAllowedUrl(url)) {
    request->Fail("not an http or https address: " + url);
    return request;
  }
  request->Start();
  return request;
}

HttpRequest::HttpRequest(std::string url, HttpOptions opts)
    : requestUrl(std::move(url)), options(std::move(opts)), curl(std::make_unique<Curl>()) {
  curl->current = requestUrl;
}

// Defined here, where Curl is complete, as unique_ptr needs to delete it.
HttpRequest::~HttpRequest() = default;

size_t HttpRequest::OnData(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  const size_t n = size * count;
  // A body of exactly maxBytes still fits. The flag lets Finish tell this stop from other write
  // errors.
  if (r->body.size() + n > static_cast<size_t>(r->options.maxBytes)) {
    r->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  r->body.append(data, n);
  return n;
}

void HttpRequest::Start() {
  GlobalInit();
  curl->Release();
  // Data from a redirect's own page must not end up in front of the final one.
  body.clear();
  tooLarge = false;
  if (!curl->multi) curl->multi = curl_multi_init();
  curl->easy = curl_easy_init();
  if (!curl->multi || !curl->easy) {
    Fail("could not start the HTTP client");
    return;
  }
  CURL* e = curl->easy;
  curl_easy_setopt(e, CURLOPT_URL, curl->current.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed by hand, so that each hop is checked (count, scheme) before it is taken.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
  // Stops early when the server declares too large a size; OnData covers bodies whose size is not
  // known beforehand.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Tenring");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curl->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  // Emptied so that Finish can tell whether curl wrote a message for this hop.
  curl->errorBuffer[0] = 0;
  curl_multi_add_handle(curl->multi, e);
  // Gets the transfer going at once. This may already reach Finish and so Start again; the
  // redirect limit bounds that nesting.
  Poll();
}

bool HttpRequest::Poll() {
  if (done) return true;
  int running = 0;
  curl_multi_perform(curl->multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(curl->multi, &queued)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl->easy) {
      Finish(msg->data.result);
      // Finish may have released the handle this message belongs to, so msg is not touched again.
      break;
    }
  }
  return done;
}

bool HttpRequest::Wait(int timeoutMs) {
  if (done) return true;
  curl_multi_poll(curl->multi, nullptr, 0, timeoutMs, nullptr);
  return Poll();
}

void HttpRequest::Finish(int result) {
  const auto code = static_cast<CURLcode>(result);
  CURL* e = curl->easy;
  if (code != CURLE_OK) {
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      return Fail("page larger than " + SizeText(options.maxBytes));
    if (code == CURLE_OPERATION_TIMEDOUT) {
      double connected = 0;
      curl_easy_getinfo(e, CURLINFO_CONNECT_TIME, &connected);
      const long seconds = connected > 0 ? options.lowSpeedSeconds : options.connectTimeoutSeconds;
      return Fail("timed out after " + std::to_string(seconds) + " s");
    }
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE)
      return Fail("certificate not trusted (" + std::string(curl->errorBuffer) + ")");
    if (code == CURLE_COULDNT_RESOLVE_HOST) return Fail("could not resolve the host of " + curl->current);
    if (code == CURLE_COULDNT_CONNECT) return Fail("could not connect to " + curl->current);
    std::string detail = curl->errorBuffer[0] ? curl->errorBuffer : curl_easy_strerror(code);
    return Fail(detail);
  }
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &httpStatus);
  if (httpStatus >= 300 && httpStatus < 400) {
    char* location = nullptr;
    curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
    if (location && *location) {
      // Copied, because the string belongs to the easy handle that Start releases.
      const std::string next = location;
      // Counted before the test: with a limit of 5, the fifth redirect is taken and the sixth
      // fails.
      if (++curl->redirects > options.maxRedirects)
        return Fail("more than " + std::to_string(options.maxRedirects) + " redirects");
      if (!IsAllowedUrl(next)) return Fail("redirect to an address that is not http or https: " + next);
      if (IsHttps(curl->current) && !IsHttps(next))
        return Fail("redirect from https to http refused: " + next);
      curl->current = next;
      Start();
      return;
    }
  }
  // A 3xx answer without a target gets this far and counts as a success with its own body.
  if (httpStatus >= 400) return Fail("HTTP status " + std::to_string(httpStatus));
  curl->Release();
  done = true;
}

void HttpRequest::Fail(std::string error) {
  if (curl) curl->Release();
  // No partial page is left to read after an error.
  body.clear();
  // Never left empty, since an empty error() means success.
  errorText = error.empty() ? std::string("request failed") : std::move(error);
  done = true;
}

}  // namespace tr::net

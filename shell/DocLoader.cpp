/*
 * Loads a policy page over several frames and publishes its text and links. Init starts
 * MainRoutine, which downloads, waits, calls Parse and repeats for each page redirect; Parse runs
 * the converter and passes the links on through FeedHyperText. Init empties Result and the end of
 * the load sets it. currentRequest numbers the loads: starting or cancelling one raises it, and a
 * routine holding an older number reports nothing.
 */
#include "shell/DocLoader.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "shell/PolicyTextCache.h"

namespace tenring {

namespace {

int ToByte(float channel) {
  const float c = channel < 0.f ? 0.f : channel > 1.f ? 1.f : channel;
  // Rounds to the nearest step: 0.5 becomes 127.5, then 128, printed as 80.
  return static_cast<int>(std::lround(c * 255.f));
}

bool IsHttps(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("HTTPS://", 0) == 0;
}

}  // namespace

const std::string& DocLoader::OpenHrefColorTag() {
  if (m_openHrefColorTag.empty()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "<color=#%02X%02X%02X%02X>", ToByte(hyperlinkColor.r),
                  ToByte(hyperlinkColor.g), ToByte(hyperlinkColor.b), ToByte(hyperlinkColor.a));
    m_openHrefColorTag = buf;
  }
  return m_openHrefColorTag;
}

void DocLoader::Init(const std::string& url, tr::Color color, tr::Ref<HypertextContainer> container) {
  textUrl = url;
  if (color != hyperlinkColor) m_openHrefColorTag.clear();
  hyperlinkColor = color;
  hrefContainer = std::move(container);
  // After a success only the address, colour and container are updated; after a failure, or during
  // a load, a new load starts.
  if (Result == true) return;
  Result.reset();
  // The body id a redirect chose belongs to that chain; a new load starts from the authored one.
  if (authoredDivId.empty()) authoredDivId = DIV_ID;
  DIV_ID = authoredDivId;
  routine.Stop();
  request.reset();
  routine = StartRoutine(MainRoutine(++currentRequest));
}

void DocLoader::OnDestroy() {
  // A download still in flight is cancelled; nothing reaches this loader any more.
  routine.Stop();
  request.reset();
  ++currentRequest;
}

void DocLoader::Finish(std::uint64_t number, bool ok) {
  if (number != currentRequest) return;
  request.reset();
  Result = ok;
}

tr::Routine DocLoader::MainRoutine(std::uint64_t number) {
  std::string url = textUrl;
  for (int hops = 0;; ++hops) {
    auto r = tr::net::HttpRequest::Get(url, httpOptions);
    request = r;
    if (!r->isDone()) {
      // A named awaitable: gcc 12 destroys a temporary one twice across the suspension.
      tr::net::HttpRequest* raw = r.get();
      // The raw pointer stays good across the wait because r lives in the coroutine's frame and
      // keeps the request alive.
      const tr::WaitUntil arrived{[raw] { return raw->Poll(); }};
      co_await arrived;
    }
    if (number != currentRequest) co_return;  // superseded while waiting
    request.reset();
    std::string text;
    // The stored copy goes through the same conversion and redirect checks as a downloaded page.
    if (!r->error().empty()) {
      tr::LogInfo("WWW Error: " + r->error());
      auto cache = PolicyTextCache::Instance();
      if (!cache || !cache->HasData()) {
        tr::LogError("Policy Text Cache NOT FOUND.");
        Finish(number, false);
        co_return;
      }
      text = cache->Read();
    } else {
      text = r->text();
    }
    const DocConverter::Outcome outcome = Parse(text);
    if (outcome != DocConverter::Outcome::Redirect) {
      Finish(number, outcome == DocConverter::Outcome::Converted);
      co_return;
    }
    const std::string& next = conv.redirectUrl;
    // hops counts the redirects already followed. With a limit of 5, the pages read at hops 0 to 4
    // may redirect, and a redirect on the sixth page, at hops 5, fails.
    if (hops + 1 > MAX_DOC_REDIRECTS) {
      tr::LogError("Policy page: more than " + std::to_string(MAX_DOC_REDIRECTS) +
                   " page redirects, the last to " + next);
      Finish(number, false);
      co_return;
    }
    // A chain that is on https may not leave it again.
    if (!tr::net::HttpRequest::IsAllowedUrl(next) || (IsHttps(url) && !IsHttps(next))) {
      tr::LogError("Policy page: refused a page redirect from " + url + " to " + next);
      Finish(number, false);
      co_return;
    }
    // next refers to conv.redirectUrl, which the next conversion clears, so the address is copied
    // here.
    url = next;
    textUrl = next;
  }
}

void DocLoader::LoadStoredCopy() {
  routine.Stop();
  request.reset();
  ++currentRequest;
  auto cache = PolicyTextCache::Instance();
  if (!cache || !cache->HasData()) {
    tr::LogError("Policy Text Cache NOT FOUND.");
    Result = false;
    return;
  }
  DIV_ID = authoredDivId.empty() ? DIV_ID : authoredDivId;
  // A stored copy that redirects counts as failed here, since no download follows.
  Result = Parse(cache->Read()) == DocConverter::Outcome::Converted;
}

DocConverter::Outcome DocLoader::Parse(const std::string& text) {
  // DIV_ID goes in as the body to find and may come back changed by a redirect. Texts of an
  // earlier success remain when this page does not convert.
  conv.DIV_ID = DIV_ID;
  conv.SetLinkColorTag(OpenHrefColorTag());
  const DocConverter::Outcome outcome = conv.Parse(text);
  DIV_ID = conv.DIV_ID;
  if (outcome != DocConverter::Outcome::Converted) return outcome;
  LoadedHeader = conv.LoadedHeader;
  LoadedText = conv.LoadedText;
  hrefValues = conv.hrefValues;
  FeedHyperText(LoadedText);
  return outcome;
}

void DocLoader::FeedHyperText(const std::string& mainText) {
  HypertextContainer* container = hrefContainer.Get();
  if (container) container->ResetHrefs();
  const std::string& open = OpenHrefColorTag();
  const std::string& close = m_closeHrefColorTag;
  // Positions are counted in code points, as the text's geometry counts characters.
  size_t counted = 0;
  int characters = 0;
  const auto characterAt = [&](size_t byte) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the three bytes of a
    // bullet count once. counted only moves forward, so positions must be asked for in rising
    // order.
    for (; counted < byte; ++counted)
      if ((static_cast<unsigned char>(mainText[counted]) & 0xC0) != 0x80) ++characters;
    return characters;
  };
  size_t i = mainText.find(open);
  while (i != std::string::npos) {
    const size_t j = mainText.find(close, i);
    if (j == std::string::npos || hrefValues.empty()) break;  // a colour tag the text itself spelled out
    const size_t end = j + close.size();
    const int startChar = characterAt(i);
    // The range includes the colour tags: a link "b" after a single "a", with 17 characters of
    // opening and 8 of closing tag, runs from 1 to 27.
    const int endChar = characterAt(end);
    if (container) container->AddHref(startChar, endChar, hrefValues.front());
    hrefValues.pop_front();
    i = mainText.find(open, end);
  }
}

}  // namespace tenring

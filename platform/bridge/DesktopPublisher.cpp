/*
 * Calls on the activity object arrive by name in Invoke, which logs them and opens, fills or
 * closes cards built from templates. DispatchInput then ages the open cards each frame, rewrites
 * their countdowns and closes those whose time is up. Rewarded views carry the one obligation:
 * rewardPending is set when a watched view starts, and each way it can end goes through Answer,
 * which clears the flag and queues a message to the game. The arrays for cards, timers, click
 * connections and countdown patterns are all indexed by Card, so one slot describes one kind.
 */
#include "platform/bridge/DesktopPublisher.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/bridge/Messages.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace tr::bridge {

namespace {

size_t Index(DesktopPublisher::Card card) {
  return static_cast<size_t>(card);
}

// The policy page as the card shows it: the cached document's text (a PolicyTextCache data asset,
// or a bare page) in plain lines.
std::string PolicyText(const std::string& path) {
  auto text = Assets::ReadText(path);
  if (!text) return "No copy of the privacy policy is stored on this machine yet.";
  std::string raw = *text.value;
  // Parsing with exceptions off gives a discarded value for anything that is not JSON, which is
  // not an object, so a bare page skips this block and keeps its raw text.
  if (auto json = nlohmann::json::parse(raw, nullptr, false); json.is_object()) {
    const nlohmann::json& fields = json.contains("fields") ? json["fields"] : json;
    if (fields.contains("textData") && fields["textData"].is_string())
      raw = fields["textData"].get<std::string>();
  }
  std::string plain = DesktopPublisher::PlainText(raw);
  constexpr size_t LONGEST = 4000;  // a card, not a reader: the consent window shows the whole page
  if (plain.size() > LONGEST) plain = plain.substr(0, LONGEST) + " …";
  return plain;
}

}  // namespace

// Works in two passes: the first turns markup into characters and newlines in out, the second
// trims the surplus spacing that the tags left behind.
std::string DesktopPublisher::PlainText(std::string_view html) {
  static const std::map<std::string_view, std::string_view> entities{
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"#39", "'"}, {"apos", "'"}, {"nbsp", " "}};
  std::string out;
  size_t i = 0;
  // Lowercased copies serve only to compare tag names; the text itself keeps its case.
  const auto lower = [](std::string_view v) {
    std::string l(v);
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return l;
  };
  while (i < html.size()) {
    const char ch = html[i];
    if (ch == '<') {
      const size_t close = html.find('>', i);
      // A tag that is not closed ends the text here, and what was read before it is kept.
      if (close == std::string_view::npos) break;
      const std::string tag = lower(html.substr(i + 1, close - i - 1));
      // The name stops at a space or slash, but a leading slash belongs to it: "br/" gives "br",
      // "p class=x" gives "p" and "/p" stays "/p".
      const std::string name = tag.substr(0, tag.find_first_of(" \t\n/", tag[0] == '/' ? 1 : 0));
      i = close + 1;
      // What is not text: skip to the element's end.
      if (name == "style" || name == "head" || name == "script" || name == "title") {
        const size_t end = lower(html.substr(i)).find("</" + name);
        i = end == std::string::npos ? html.size() : html.find('>', i + end) + 1;
        continue;
      }
      if (name == "li") out += "\n• ";
      if (name == "br" || name == "/p" || name == "/h1" || name == "/h2" || name == "/h3" || name == "/div" ||
          name == "/ul")
        out += "\n";
      continue;
    }
    if (ch == '&') {
      const size_t semi = html.find(';', i);
      // The distance counts the ampersand, so 6 admits names of up to five characters; "&quot;"
      // has a distance of 5. A longer or unknown reference falls through and its ampersand is
      // copied as ordinary text.
      if (semi != std::string_view::npos && semi - i <= 6) {
        auto it = entities.find(html.substr(i + 1, semi - i - 1));
        if (it != entities.end()) {
          out += it->second;
          i = semi + 1;
          continue;
        }
      }
    }
    // Runs of white space read as one space, as a browser shows them.
    if (std::isspace(static_cast<unsigned char>(ch))) {
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
    } else {
      out += ch;
    }
    ++i;
  }
  // No blank runs longer than one empty line, and none at the ends.
  std::string tidy;
  // Counts newlines since the last visible character. Two make one empty line and a third is
  // dropped, so "a\n\n\n\nb" becomes "a\n\nb"; spaces at the start of a line are skipped without
  // resetting the count.
  int newlines = 0;
  for (char ch : out) {
    if (ch == '\n') {
      while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
      if (++newlines > 2 || tidy.empty()) continue;
    } else if (ch == ' ' && (tidy.empty() || tidy.back() == '\n')) {
      continue;
    } else {
      newlines = 0;
    }
    tidy += ch;
  }
  while (!tidy.empty() && (tidy.back() == '\n' || tidy.back() == ' ')) tidy.pop_back();
  return tidy;
}

// Matching is exact, case included: "Fail" is refused. On false, out keeps the value it had.
bool PublisherConfig::ParseRewards(std::string_view text, Rewards& out) {
  static const std::map<std::string_view, Rewards> names{{"", Rewards::Watch},
                                                         {"watch", Rewards::Watch},
                                                         {"instant", Rewards::Instant},
                                                         {"fail", Rewards::Fail},
                                                         {"off", Rewards::Off}};
  auto it = names.find(text);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

bool PublisherConfig::ValidPlatformName(std::string_view text) {
  return text == "MI" || text == "VIVO" || text == "OPPO";
}

// The app's activity: the SDK's methods by name.
class DesktopPublisher::Activity : public JavaObject {
 public:
  explicit Activity(DesktopPublisher& p) : publisher(&p) {}
  void Call(const std::string& method) override { Forward(method, std::nullopt); }
  void Call(const std::string& method, const std::string& arg) override { Forward(method, arg); }
  DesktopPublisher* publisher;  // null once the publisher is gone

 private:
  void Forward(const std::string& method, const std::optional<std::string>& arg) {
    if (!publisher) throw BridgeError("the activity is gone");
    publisher->Invoke(method, arg);
  }
};

DesktopPublisher::DesktopPublisher(PublisherConfig config)
    : cfg(std::move(config)), activity(std::make_shared<Activity>(*this)) {
  AndroidBridge::SetCurrent(this);
  Engine::Get().AddSystem(this);
}

DesktopPublisher::~DesktopPublisher() {
  // The game may still hold the shared activity after this object is gone; clearing the pointer
  // makes such a call raise BridgeError instead of reaching a dead publisher.
  activity->publisher = nullptr;
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
  // Another bridge may have been made current since, and it must stay registered.
  if (AndroidBridge::Current() == this) AndroidBridge::SetCurrent(nullptr);
}

std::string DesktopPublisher::GetStaticString(const std::string& className, const std::string& field) {
  // An empty platformName falls through to the throw, so callers see it exactly as a missing
  // field.
  if (className == cfg.activityClass && field == "platformName" && !cfg.platformName.empty())
    return cfg.platformName;
  throw BridgeError("no static field " + className + "." + field);
}

std::shared_ptr<JavaObject> DesktopPublisher::GetStaticObject(const std::string& className,
                                                              const std::string& field) {
  if (className == cfg.playerClass && field == cfg.activityField) return activity;
  throw BridgeError("no static field " + className + "." + field);
}

// A card already marked destroyed counts as closed, even while its reference still resolves.
Object* DesktopPublisher::CardObject(Card card) const {
  Object* o = cards[Index(card)].Get();
  return o && !o->IsDestroyed() ? o : nullptr;
}

void DesktopPublisher::Invoke(const std::string& method, const std::optional<std::string>& arg) {
  // Recorded before the lookup, so calls() also lists names that are then refused. With an
  // argument the entry reads "method:arg".
  callLog.push_back(arg ? method + ":" + *arg : method);
  // Read on each call because config() can change it at run time. Off silences the plain adverts
  // below; the privacy page ignores it, and ShowReward handles it itself because it still owes an
  // answer.
  const bool off = cfg.rewards == PublisherConfig::Rewards::Off;
  using Handler = std::function<void()>;
  // Built afresh for each call: the handlers capture this call's locals by reference and must not
  // outlive it.
  const std::map<std::string, Handler> methods{
      {"ADShowReward", [&] { ShowReward(); }},
      {"ADShowChaPing", [&] { off ? void() : void(Open(Card::Interstitial)); }},
      {"ADShowNative", [&] { off ? void() : void(Open(Card::Native)); }},
      {"DestroyNativeAd", [&] { Close(Card::Native); }},
      {"ADShowKaiPing", [&] { off ? void() : void(Open(Card::Splash)); }},
      {"ADShowBanner", [&] { off ? void() : void(Open(Card::Banner)); }},
      {"EnableShowBanner", [&] { off ? void() : void(Open(Card::Banner)); }},
      {"DisableShowBanner", [&] { Close(Card::Banner); }},
      {"YinSiZhengCe", [&] { SetText(Card::Privacy, CARD_BODY, PolicyText(cfg.policyTextPath)); }},
      // What a phone's SDK does with these has no desktop face.
      {"ADShowNative_IntervalTime", [] {}},
      {"ADShowNative_IntervalNumber", [] {}},
      {"ADShowQuit", [] {}},
      {"MoreExciting", [] {}},
      {"ADShowMobileType", [] {}},
  };
  auto it = methods.find(method);
  if (it == methods.end()) {
    LogWarning("publisher: the activity has no method " + method);
    throw BridgeError("no method " + method + " on the activity");
  }
  LogInfo("publisher: " + callLog.back());
  it->second();
}

// Returns the card already open, with its timer still running, or builds a new one; nullptr when
// the template gives no object. Asking twice therefore neither stacks cards nor restarts a
// countdown.
Object* DesktopPublisher::Open(Card card) {
  if (Object* open = CardObject(card)) return open;
  Object* o = Templates::Instantiate(CARD_TEMPLATES[Index(card)]);
  if (!o) return nullptr;
  KeepAcrossLoads(o);
  // The kind is added to the base order, so when cards overlap the later enumerator is on top:
  // Reward draws at 30000, Privacy at 30005.
  if (auto* canvas = o->GetComponent<ui::Canvas>())
    canvas->SetSortingOrder(CARD_SORTING_ORDER + static_cast<int>(card));
  if (Transform* close = o->transform().Find(CARD_CLOSE))
    if (auto* button = close->object().GetComponent<ui::Button>())
      closeClicks[Index(card)] = button->onClick.Connect([this, card] { CloseCard(card); });
  cards[Index(card)] = o->Self();
  // The slot still holds the previous card's age, which would end the new card early.
  shownFor[Index(card)] = 0;
  return o;
}

// Sends no answer, so a caller that closes a pending rewarded view has to call Answer itself.
void DesktopPublisher::Close(Card card) {
  if (Object* o = CardObject(card)) Destroy(o);
  cards[Index(card)] = {};
}

void DesktopPublisher::CloseCard(Card card) {
  // Answering first clears rewardPending; otherwise the next DispatchInput would find the card
  // missing and report that instead.
  if (card == Card::Reward && rewardPending) Answer("fail: closed before the end");
  Close(card);
}

void DesktopPublisher::ShowReward() {
  using R = PublisherConfig::Rewards;
  // One answer per view: a view still open when another starts ends as closed.
  if (rewardPending) Answer("fail: replaced by another view");
  // Removes the old card so that Open builds a new one with its timer at zero, rather than handing
  // back one partly counted down.
  Close(Card::Reward);
  switch (cfg.rewards) {
    case R::Instant:
      return Answer("Reward");
    case R::Fail:
      return Answer("fail: the advert failed to play");
    case R::Off:
      return Answer("fail: adverts are off");
    case R::Watch:
      break;
  }
  // Set before opening, and taken back by Answer if no card could be made, so the game hears of a
  // failed template too.
  rewardPending = true;
  if (!Open(Card::Reward)) Answer("fail: the advert failed to play");
}

// Send only queues the text, so the receiver does not run inside the activity call that caused the
// answer.
void DesktopPublisher::Answer(const std::string& text) {
  rewardPending = false;
  Messages::Send(cfg.answerObject, cfg.answerMethod, text);
}

void DesktopPublisher::SetText(Card card, const char* child, const std::string& text) {
  // Opens the card when it is not up yet; this is how the privacy request shows its page.
  Object* o = Open(card);
  if (!o) return;
  if (Transform* t = o->transform().FindDeep(child))
    if (auto* label = t->object().GetComponent<ui::Text>()) label->text = text;
}

void DesktopPublisher::SetCountdown(Card card, const char* fallback, int seconds) {
  Object* o = Open(card);
  Transform* t = o ? o->transform().FindDeep(CARD_COUNTDOWN) : nullptr;
  auto* label = t ? t->object().GetComponent<ui::Text>() : nullptr;
  if (!label) return;
  // A text that still holds the mark is a pattern: the template's, or a translation written over
  // it since the last count.
  std::string& pattern = countdownPattern[Index(card)];
  // Writing the number removes the mark, so the pattern is kept apart from the label. "Reward in
  // {0} s" shows as "Reward in 5 s"; the next frame finds no mark and fills the stored pattern
  // again. The pattern outlives the card, and the fallback serves only when no marked text has
  // been seen.
  if (label->text.find(SECONDS_MARK) != std::string::npos) pattern = label->text;
  if (pattern.empty()) pattern = fallback;
  std::string text = pattern;
  if (const size_t at = text.find(SECONDS_MARK); at != std::string::npos)
    text.replace(at, std::char_traits<char>::length(SECONDS_MARK), std::to_string(seconds));
  label->text = text;
}

void DesktopPublisher::DispatchInput() {
  // Unscaled time keeps the countdowns moving while the game has its own clock stopped.
  const double dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i]) shownFor[i] += dt;

  if (rewardPending) {
    // A card removed by someone else counts as closed early.
    if (!CardObject(Card::Reward)) {
      Answer("fail: the advert was closed");
    } else {
      // Rounding up keeps the display from reaching 0 early: with 5 s configured and 0.8 s shown,
      // 4.2 s are left and the label says 5. It says 1 through the last second.
      const double left = cfg.rewardSeconds - shownFor[Index(Card::Reward)];
      if (left <= 0) {
        Answer("Reward");
        Close(Card::Reward);
      } else {
        SetCountdown(Card::Reward, "Reward in {0} s", static_cast<int>(std::ceil(left)));
      }
    }
  }
  if (Object* o = CardObject(Card::Interstitial)) {
    // At 0.5 s of the default 2 s, 1.5 s are left: the button is disabled and the label says 2.
    // From 2 s on the button works and the label is emptied; the pattern stays stored for the next
    // interstitial.
    const double left = cfg.interstitialCloseAfter - shownFor[Index(Card::Interstitial)];
    if (Transform* close = o->transform().Find(CARD_CLOSE))
      if (auto* button = close->object().GetComponent<ui::Button>()) button->SetInteractable(left <= 0);
    if (left > 0)
      SetCountdown(Card::Interstitial, "You can close this in {0} s", static_cast<int>(std::ceil(left)));
    else
      SetText(Card::Interstitial, CARD_COUNTDOWN, "");
  }
  // The splash closes by its own timer. Native, banner and privacy cards have none and stay until
  // a call or their close button removes them.
  if (CardObject(Card::Splash) && shownFor[Index(Card::Splash)] >= cfg.splashSeconds) Close(Card::Splash);
}

}  // namespace tr::bridge

#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/net/HttpRequest.h"
#include "platform/routine/Routine.h"
#include "shell/DocConverter.h"
#include "shell/HypertextContainer.h"

namespace tenring {

// Downloads the policy page, converts it (see DocConverter) and registers its links with the
// text's HypertextContainer; when the download fails it converts the stored copy instead.
// A page whose first element holds a link points at the real page: at most MAX_DOC_REDIRECTS such
// hops are followed, each under the same address rules as the download itself.
class DocLoader : public tr::Component {
 public:
  static constexpr int MAX_DOC_REDIRECTS = 5;
  static constexpr char NEWLINE = DocConverter::NEWLINE;
  static constexpr char TAB = DocConverter::TAB;
  static constexpr char QUOTE = DocConverter::QUOTE;

  // The limits of every download (tests shorten the time windows).
  static inline tr::net::HttpOptions httpOptions{};

  std::string DIV_ID = DocConverter::DEFAULT_DIV_ID;
  std::string textUrl;
  tr::Color hyperlinkColor{0.f, 0.f, 1.f, 1.f};
  tr::Ref<HypertextContainer> hrefContainer;
  std::optional<bool> Result;
  std::string LoadedHeader;
  std::string LoadedText;

  // Starts loading url unless a load already succeeded. A new Init supersedes a running one: its
  // download is cancelled, and anything it would still report is dropped.
  void Init(const std::string& url, tr::Color color, tr::Ref<HypertextContainer> container);
  // Converts page text as a download's answer would be (the body id is DIV_ID); true when done,
  // false when it fails or points elsewhere (redirectUrl then says where).
  DocConverter::Outcome Parse(const std::string& text);
  void FeedHyperText(const std::string& mainText);
  // Converts the stored copy now (a download that gave an empty document falls back to it).
  void LoadStoredCopy();
  // "<color=#RRGGBBAA>" for hyperlinkColor, built once.
  const std::string& OpenHrefColorTag();
  static constexpr const char* CloseHrefColorTag() { return DocConverter::CloseHrefColorTag(); }
  const DocConverter& converter() const { return conv; }
  std::uint64_t requestNumber() const { return currentRequest; }
  // Whether a download is in flight (tests wait on its socket between frames).
  const std::shared_ptr<tr::net::HttpRequest>& pendingRequest() const { return request; }

  void OnDestroy() override;
  void Fields(tr::FieldVisitor& f) override {
    f("DIV_ID", DIV_ID);
    f("hyperlinkColor", hyperlinkColor);
    f("hrefContainer", hrefContainer);
  }

 private:
  tr::Routine MainRoutine(std::uint64_t number);
  void Finish(std::uint64_t number, bool ok);

  DocConverter conv;
  std::string authoredDivId;
  std::string m_openHrefColorTag;
  std::string m_closeHrefColorTag = DocConverter::CloseHrefColorTag();
  std::deque<std::string> hrefValues;
  std::shared_ptr<tr::net::HttpRequest> request;
  tr::RoutineHandle routine;
  std::uint64_t currentRequest = 0;
};

}  // namespace tenring

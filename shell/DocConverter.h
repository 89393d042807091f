#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/CssData.h"
#include "shell/Tag.h"

namespace tenring {

// Converts a policy page (a body div with a class style sheet, paragraphs of spans and links,
// bulleted lists) into rich text: a header line and a main text with <b>, <i> and coloured links.
// The page is read through views into one buffer, each cut consuming what it passed, so the work
// is linear in the page's size; elements of one name never nest under the cutting rule, so the
// recursion is a few levels deep (p › span › a, ul › li › span › a) and is capped besides.
class DocConverter {
 public:
  static constexpr char NEWLINE = 10;
  static constexpr char TAB = 9;
  static constexpr char QUOTE = 34;
  static constexpr const char* DEFAULT_DIV_ID = "contents";
  static constexpr int MAX_DEPTH = 8;

  enum class Outcome { Converted, Redirect, Failed };

  std::string DIV_ID = DEFAULT_DIV_ID;
  CssData cssData;
  bool isFirstLine = false;
  bool isRedirect = false;
  std::string redirectUrl;
  std::deque<std::string> hrefValues;
  std::string LoadedHeader;
  std::string LoadedText;

  // The markup that colours a link ("<color=#RRGGBBAA>") and its end.
  void SetLinkColorTag(std::string openTag) { m_openHrefColorTag = std::move(openTag); }
  const std::string& OpenHrefColorTag() const { return m_openHrefColorTag; }
  static constexpr const char* CloseHrefColorTag() { return "</color>"; }

  // Converts page. On Redirect, redirectUrl is the target and DIV_ID the body id to look for
  // there. Errors are logged as the page's faults; Failed leaves the outputs empty.
  Outcome Parse(std::string_view page);

  // Content of the element opened by tag at the start of content; content moves past its closing
  // tag. False (content untouched) when the opening or closing text is missing.
  static bool InsideTag(std::string_view& content, const Tag& tag, std::string_view& inside);
  static std::string ReplaceSpecialChars(std::string_view text);

  // One enclosing element, with what its classes contribute (built once per element).
  struct Level {
    const Tag* tag = nullptr;
    std::array<const std::string*, 2> decoration{nullptr, nullptr};
    std::unordered_map<std::string_view, const Unit*> substitutes;  // tag name → last unit for it
  };

 private:
  std::string ParseLevelMain(std::string_view& body);
  std::string ParseParagraph(std::string_view content, std::vector<Level>& parents);
  std::string ParseList(std::string_view content, std::vector<Level>& parents);
  std::string CheckForSubstitution(const std::vector<Level>& parents) const;
  std::string DecorateByCss(std::string_view content, const std::vector<Level>& parents) const;
  Level MakeLevel(const Tag& tag) const;
  enum class Element { End, First, Second };
  // Reads and cuts the next element of content, which may be named first or second: End when
  // there is none, when it has another name (logged; the caller drops the rest), or when it cannot
  // be cut (the load fails).
  Element NextElement(std::string_view& content, Tag& t, std::string_view& inside, std::string_view first,
                      std::string_view second);
  bool TooDeep(const std::vector<Level>& parents);
  bool Fail(std::string_view error);

  std::string m_openHrefColorTag = "<color=#0000FFFF>";
  bool failed = false;
};

}  // namespace tenring

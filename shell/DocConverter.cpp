/*
 * Turns the body div of a policy page into rich text by cutting elements out of string views and
 * recursing into them. Parse finds the div, hands its style sheet to cssData, lets ParseLevelMain
 * walk the paragraphs and lists, then decodes the result and splits it into header and main text.
 * The stack of levels carries the classes of the enclosing elements down to the text, where they
 * become a prefix or decoration tags. The flags failed and isRedirect end the loops at every
 * depth.
 */
#include "shell/DocConverter.h"

#include "platform/core/Log.h"
#include "platform/net/HtmlEntities.h"

namespace tenring {

namespace {

bool IsBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
  return true;
}

std::string_view TrimQuotes(std::string_view s) {
  while (!s.empty() && s.front() == DocConverter::QUOTE) s.remove_prefix(1);
  while (!s.empty() && s.back() == DocConverter::QUOTE) s.remove_suffix(1);
  return s;
}

std::string UnknownTag(const Tag& t) {
  return "Unknown Tag: <b>" + t.TextForm() + "</b>";
}

// Calls fn for each class name of tag (a class attribute may hold several, split at spaces).
template <class F>
void ForEachClass(const Tag& tag, F&& fn) {
  for (const Parameter& p : tag.parameters) {
    if (p.name != Parameter::CLASS) continue;
    std::string_view rest = p.value;
    // Repeated spaces give empty names, which are skipped. The views point into the tag's own
    // values.
    while (!rest.empty()) {
      const size_t sp = rest.find(' ');
      const std::string_view name = rest.substr(0, sp);
      if (!name.empty()) fn(name);
      if (sp == std::string_view::npos) break;
      rest.remove_prefix(sp + 1);
    }
  }
}

// Pushes a level for the length of a scope.
struct LevelScope {
  // Popping in the destructor keeps the stack matched to the recursion even when a loop breaks off
  // for a redirect.
  std::vector<DocConverter::Level>& parents;
  LevelScope(std::vector<DocConverter::Level>& p, DocConverter::Level level) : parents(p) {
    parents.push_back(std::move(level));
  }
  ~LevelScope() { parents.pop_back(); }
};

}  // namespace

bool DocConverter::Fail(std::string_view error) {
  // Only the first message of a load is logged. The result is false every time, which lets TooDeep
  // fail and answer in one expression.
  if (!failed && !error.empty()) tr::LogError(error);
  failed = true;
  return false;
}

// Searches for the full text of the tag, parameters included, so TextForm must give the tag back
// as the page spells it. The first closing tag after it ends the element: for a p holding "a" and
// followed by "b", inside is "a" and content becomes "b".
bool DocConverter::InsideTag(std::string_view& content, const Tag& tag, std::string_view& inside) {
  const std::string open = tag.TextForm();
  const size_t at = content.find(open);
  if (at == std::string_view::npos) return false;
  const size_t s = at + open.size();
  Tag close;
  close.isEnd = true;
  close.name = tag.name;
  const std::string closeText = close.TextForm();
  const size_t e = content.find(closeText, s);
  if (e == std::string_view::npos) return false;
  inside = content.substr(s, e - s);
  content.remove_prefix(e + closeText.size());
  return true;
}

// The level keeps the address of tag, so the caller must not change the tag while the level is on
// the stack. Where several classes set the same thing, the later class name wins.
DocConverter::Level DocConverter::MakeLevel(const Tag& tag) const {
  Level level;
  level.tag = &tag;
  ForEachClass(tag, [&](std::string_view name) {
    const Unit* unit = cssData.Find(name);
    if (!unit) return;
    const CssData::Summary& s = cssData.SummaryOf(*unit);
    for (size_t d = 0; d < s.lastDecoration.size(); ++d)
      if (s.lastDecoration[d]) level.decoration[d] = s.lastDecoration[d];
    // The map key is a view of a string inside cssData, so a level must not outlive the parsed
    // style sheet.
    if (unit->substitute) level.substitutes[unit->substitute->name] = unit;
  });
  return level;
}

std::string DocConverter::CheckForSubstitution(const std::vector<Level>& parents) const {
  if (parents.empty()) return {};
  const std::string& tagName = parents.back().tag->name;
  // The last matching unit over all classes, outermost first: the innermost level that has one.
  for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
    // The search starts at the element itself and moves outward. For an li in a ul of class a, the
    // rule ".a>li:before" is found on the level of the ul, under the key li. A unit without
    // content ends the search with an empty string.
    auto found = it->substitutes.find(tagName);
    if (found == it->substitutes.end()) continue;
    const std::string* content = cssData.SummaryOf(*found->second).content;
    return content ? *content : std::string();
  }
  return {};
}

std::string DocConverter::DecorateByCss(std::string_view content, const std::vector<Level>& parents) const {
  std::string result(content);
  for (size_t d = 0; d < CssData::decorationNames.size(); ++d) {
    const std::string* last = nullptr;
    // The innermost level with a declaration decides, even when its value switches the style off:
    // a weight of 400 inside 700 gives no bold. With both styles on, the bold tags end up inside
    // the italic ones.
    for (auto it = parents.rbegin(); it != parents.rend() && !last; ++it) last = it->decoration[d];
    if (last && *last == CssData::decorationValues[d])
      result = CssData::decorationTags[d][0] + result + CssData::decorationTags[d][1];
  }
  return result;
}

DocConverter::Element DocConverter::NextElement(std::string_view& content, Tag& t, std::string_view& inside,
                                                std::string_view first, std::string_view second) {
  const Tag::Scan scan = Tag::Next(content, t);
  if (scan == Tag::Scan::None || failed) return Element::End;
  if (scan == Tag::Scan::Unclosed) {
    Fail("Policy page: a tag without '>'");
    return Element::End;
  }
  if (t.name != first && t.name != second) {
    // The rest of the enclosing element is dropped; what came before stays.
    tr::LogError(UnknownTag(t));
    return Element::End;
  }
  if (!InsideTag(content, t, inside)) {
    Fail("Policy page: <" + t.name + "> without its closing tag");
    return Element::End;
  }
  return t.name == first ? Element::First : Element::Second;
}

bool DocConverter::TooDeep(const std::vector<Level>& parents) {
  // The limit is tested before a level is pushed, so the stack holds at most MAX_DEPTH levels.
  if (static_cast<int>(parents.size()) < MAX_DEPTH) return false;
  return !Fail("Policy page nests elements too deeply");
}

std::string DocConverter::ParseParagraph(std::string_view content, std::vector<Level>& parents) {
  Tag t;
  // Text without tags is where decoration happens. Once there is a tag, only the elements add to
  // the result, and text directly beside them is left out.
  if (Tag::Next(content, t) == Tag::Scan::None) return DecorateByCss(content, parents);
  if (TooDeep(parents)) return {};
  std::string result;
  std::string_view inside;
  for (Element e; (e = NextElement(content, t, inside, Tag::SPAN, Tag::HYPERLINK)) != Element::End;) {
    std::string s;
    {
      LevelScope scope(parents, MakeLevel(t));
      s = ParseParagraph(inside, parents);
    }
    if (e == Element::Second) {
      if (const std::string* href = t.Find(Parameter::HREF)) {
        // A link in the page's first top-level element means that the page points elsewhere. The
        // flag set here ends the callers' loops, and Parse then ignores the text.
        if (isFirstLine) {
          isRedirect = true;
          redirectUrl = *href;
          return result;
        }
        // hrefValues must follow the order of the coloured links in the text, since DocLoader
        // pairs them first to first.
        hrefValues.push_back(*href);
        s = m_openHrefColorTag + s + CloseHrefColorTag();
      }
    }
    result += s;
    if (isRedirect) break;
  }
  return failed ? std::string() : result;
}

std::string DocConverter::ParseList(std::string_view content, std::vector<Level>& parents) {
  // The trimmed view points into a temporary that ends with this statement, so it is copied at
  // once. An item whose content is "\0025cf" starts with a tab and that escape, which
  // ReplaceSpecialChars later turns into the bullet.
  std::string prefix(TrimQuotes(CheckForSubstitution(parents)));
  if (!prefix.empty()) prefix.insert(prefix.begin(), TAB);
  Tag t;
  if (Tag::Next(content, t) == Tag::Scan::None) return prefix + DecorateByCss(content, parents);
  if (TooDeep(parents)) return {};
  std::string result = prefix;
  std::string_view inside;
  for (Element e; (e = NextElement(content, t, inside, Tag::LIST_ITEM, Tag::SPAN)) != Element::End;) {
    LevelScope scope(parents, MakeLevel(t));
    if (e == Element::First)
      result += ParseList(inside, parents) + NEWLINE;
    else
      result += ParseParagraph(inside, parents);
    if (isRedirect) break;
  }
  return failed ? std::string() : result;
}

std::string DocConverter::ParseLevelMain(std::string_view& body) {
  std::string result;
  isFirstLine = true;
  isRedirect = false;
  std::vector<Level> parents;
  parents.reserve(MAX_DEPTH + 1);
  Tag t;
  std::string_view inside;
  // body is consumed by reference, so after a redirect it stands right behind the element that
  // held the link.
  for (Element e; (e = NextElement(body, t, inside, Tag::PARAGRAPH, Tag::LIST)) != Element::End;) {
    LevelScope scope(parents, MakeLevel(t));
    if (e == Element::First)
      result += ParseParagraph(inside, parents) + NEWLINE;
    else
      result += ParseList(inside, parents);
    isFirstLine = false;
    if (isRedirect) break;
  }
  // DIV_ID keeps its value when the paragraph, its span or a non-blank text is missing.
  if (isRedirect && !failed) {
    // The next paragraph's first span names the body id of the target page.
    if (Tag::Next(body, t) == Tag::Scan::Found && t.name == Tag::PARAGRAPH) {
      std::string_view paragraph;
      if (InsideTag(body, t, paragraph)) {
        Tag span;
        std::string_view text;
        if (Tag::Next(paragraph, span) == Tag::Scan::Found && span.name == Tag::SPAN &&
            InsideTag(paragraph, span, text) && !IsBlank(text))
          DIV_ID.assign(text);
      }
    }
  }
  while (!result.empty() && result.back() == NEWLINE) result.pop_back();
  return result;
}

std::string DocConverter::ReplaceSpecialChars(std::string_view text) {
  static constexpr std::string_view FROM[] = {"\\0025cf", "\\00208b"};
  static constexpr std::string_view TO[] = {"\u25cf", "\u208b"};
  std::string current(text);
  for (size_t k = 0; k < 2; ++k) {
    if (current.find(FROM[k]) == std::string::npos) continue;
    std::string next;
    next.reserve(current.size());
    size_t i = 0;
    // Each escape is replaced in one forward pass, and i marks the end of what has been copied.
    for (size_t at; (at = current.find(FROM[k], i)) != std::string::npos; i = at + FROM[k].size()) {
      next.append(current, i, at - i);
      next += TO[k];
    }
    next.append(current, i);
    current = std::move(next);
  }
  return current;
}

DocConverter::Outcome DocConverter::Parse(std::string_view page) {
  // DIV_ID is not reset with the rest: it is the input that picks the div, and a redirect may
  // replace it for the next page.
  failed = false;
  isRedirect = false;
  redirectUrl.clear();
  LoadedHeader.clear();
  LoadedText.clear();
  hrefValues.clear();
  cssData = CssData();
  const auto fail = [this] {
    LoadedHeader.clear();
    LoadedText.clear();
    hrefValues.clear();
    return Outcome::Failed;
  };

  Tag div;
  div.name = Tag::DIV;
  div.parameters.push_back({Parameter::ID, DIV_ID});
  std::string_view body;
  if (!InsideTag(page, div, body)) {
    Fail("Policy page: no body " + div.TextForm() + " with its closing tag");
    return fail();
  }
  Tag style;
  style.name = Tag::STYLE;
  style.parameters.push_back({Parameter::TYPE, "text/css"});
  Tag first;
  const Tag::Scan scan = Tag::Next(body, first);
  if (scan != Tag::Scan::Found || !(first == style)) {
    Fail("Wrong Tag! Expected: <b>" + style.TextForm() + "</b>; found: <b>" +
         (scan == Tag::Scan::Found ? first.TextForm() : std::string()) + "</b>");
    return fail();
  }
  std::string_view sheet;
  if (!InsideTag(body, style, sheet)) {
    Fail("Policy page: the style sheet has no closing tag");
    return fail();
  }
  std::string cssError;
  if (!cssData.Parse(sheet, cssError)) {
    Fail(cssError);
    return fail();
  }
  std::string text = ParseLevelMain(body);
  // failed is checked before isRedirect, so a page that broke after naming a target is not
  // followed.
  if (failed) return fail();
  if (isRedirect) return Outcome::Redirect;
  text = ReplaceSpecialChars(tr::net::DecodeHtmlEntities(text));
  // ParseLevelMain strips line breaks from the end, so a lone paragraph "H" arrives without one
  // and fails, while "H\nA\nB" gives the header "H" and the text "A\nB".
  const size_t k = text.find(NEWLINE);
  if (k == std::string::npos) {
    Fail("Policy page: the converted text has no line break after its header");
    return fail();
  }
  LoadedHeader = text.substr(0, k);
  LoadedText = text.substr(k + 1);
  return Outcome::Converted;
}

}  // namespace tenring

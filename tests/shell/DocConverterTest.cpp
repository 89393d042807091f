/*
 * Runs DocConverter over small hand-built HTML pages and checks what one Parse leaves behind: the
 * outcome, header, text, queued link addresses, redirect address and body id. Page wraps css and
 * body markup in the shape the converter expects, and Convert parses it with a fresh converter and
 * copies the results out before that converter goes. Table-driven tests cover good pages,
 * redirects, pages that must fail, and very large input. The last test reads the project's own
 * policy pages from the source tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "shell/DocConverter.h"

namespace {

using tenring::DocConverter;
using Outcome = DocConverter::Outcome;

// Only the opening tag is handed over; the converter writes the matching "</color>" itself, as the
// expected link text shows.
const std::string LINK = "<color=#1A73E8FF>";

// The style element comes first inside the body div, where the converter looks for it. Both css
// and body are pasted in unescaped, so a case can pass broken markup on purpose. The default id
// matches the default divId of Convert.
std::string Page(const std::string& css, const std::string& body, const std::string& id = "contents") {
  return "<html><head><meta charset=\"utf-8\"></head><body><div id=\"" + id + "\"><style type=\"text/css\">" +
         css + "</style>" + body + "</div></body></html>";
}

// The body id is both an input and a result, because a redirect may replace the one passed in.
struct Converted {
  Outcome outcome;
  std::string header, text;
  std::deque<std::string> hrefs;
  std::string divId, redirect;
};

// The body id and the link colour are set before Parse, which uses both. A new converter for each
// call keeps links and text from carrying over between cases.
Converted Convert(const std::string& page, const std::string& divId = "contents") {
  DocConverter c;
  c.DIV_ID = divId;
  c.SetLinkColorTag(LINK);
  const Outcome o = c.Parse(page);
  // The values must follow the field order of Converted: swapping two of the strings, such as
  // header and text, would still compile.
  return {o, c.LoadedHeader, c.LoadedText, c.hrefValues, c.DIV_ID, c.redirectUrl};
}

// The first paragraph becomes the header and the later ones are joined with line breaks, so
// paragraphs H, kept and next give "H" and "kept\nnext". The two font-weight cases share one css
// and differ only in the class attribute: "a b" ends on 700 and is bold, "b a" ends on 400 and is
// not. In the bullet case both spaces after the escape survive, and a list item's bare text is
// kept, unlike bare text in a paragraph.
TEST(DocConverter, ConvertsParagraphsSpansListsAndLinks) {
  struct Case {
    const char* what;
    std::string css, body, header, text;
  } cases[] = {
      {"header and paragraphs", "", "<p><span>Head</span></p><p><span>One</span><span> two</span></p>",
       "Head", "One two"},
      {"text outside spans is dropped", "", "<p>lost<span>Head</span>lost</p><p>x<span>Body</span></p>",
       "Head", "Body"},
      {"the last font-weight wins", ".a{font-weight:400}.b{font-weight:700}",
       "<p><span>H</span></p><p><span class=\"a b\">bold</span></p>", "H", "<b>bold</b>"},
      {"in the other order it is not bold", ".a{font-weight:400}.b{font-weight:700}",
       "<p><span>H</span></p><p><span class=\"b a\">plain</span></p>", "H", "plain"},
      {"an outer class decorates, italic outside bold", ".b{font-weight:700}.i{font-style:italic}",
       "<p class=\"i\"><span>H</span></p><p class=\"i\"><span class=\"b\">x</span></p>", "<i>H</i>",
       "<i><b>x</b></i>"},
      {"a repeated rule merges", ".b{font-weight:400}.b{font-weight:700}",
       "<p><span>H</span></p><p><span class=\"b\">x</span></p>", "H", "<b>x</b>"},
      {"the ampersand reference and the bullet escape", ".l>li:before{content:\"\\0025cf  \"}",
       "<p><span>Q &amp; A</span></p><ul class=\"l\"><li><span>one</span></li><li>two</li></ul>", "Q & A",
       "\t\u25cf  one\n\t\u25cf  two"},
      {"a list without a bullet rule", "", "<p><span>H</span></p><ul><li><span>a</span></li></ul>", "H", "a"},
      {"an inner class's bullet rule wins", ".x>li:before{content:\"-\"}.y>li:before{content:\"+\"}",
       "<p><span>H</span></p><ul class=\"x\"><li class=\"y\"><span>a</span></li></ul>", "H", "\t+a"},
      {"an unknown tag drops the rest of its paragraph", "",
       "<p><span>H</span></p><p><span>kept</span><em>x</em><span>lost</span></p><p><span>next</span></p>",
       "H", "kept\nnext"},
      {"an unknown top-level tag drops the rest of the page", "",
       "<p><span>H</span></p><p><span>kept</span></p><table></table><p><span>lost</span></p>", "H", "kept"},
  };
  for (const Case& c : cases) {
    tr::LogCapture log;
    const Converted r = Convert(Page(c.css, c.body));
    // The unknown-tag cases expect Converted as well: dropping content does not turn a page into a
    // failure.
    EXPECT_EQ(r.outcome, Outcome::Converted) << c.what;
    EXPECT_EQ(r.header, c.header) << c.what;
    EXPECT_EQ(r.text, c.text) << c.what;
  }
}

// Three anchors give only two addresses. The one without an href gets no colour tag and queues
// nothing, so the nth coloured stretch of text always matches the nth queued address.
TEST(DocConverter, LinksAreColouredAndQueuedInTextOrder) {
  const Converted r = Convert(
      Page("",
           "<p><span>H</span></p><p><span><a href=\"https://a.example/1?x=1&amp;y\">one</a></span> <span>and "
           "<a href=\"https://a.example/2\">two</a></span><span><a>plain</a></span></p>"));
  ASSERT_EQ(r.outcome, Outcome::Converted);
  // Text beside an element inside a span is dropped, as the page shape has none.
  EXPECT_EQ(r.text, LINK + "one</color>" + LINK + "two</color>plain");
  // Addresses stay as written; only the text is decoded.
  EXPECT_EQ(r.hrefs, (std::deque<std::string>{"https://a.example/1?x=1&amp;y", "https://a.example/2"}));
}

TEST(DocConverter, ALinkInTheFirstParagraphRedirectsWithTheNextParagraphsBodyId) {
  const Converted r = Convert(Page("",
                                   "<p><span><a href=\"https://b.example/p\">moved</a></span></p>"
                                   "<p><span>B</span></p><p><span>ignored</span></p>"));
  EXPECT_EQ(r.outcome, Outcome::Redirect);
  EXPECT_EQ(r.redirect, "https://b.example/p");
  EXPECT_EQ(r.divId, "B");
  // Without a usable second paragraph the body id stays.
  const Converted blank =
      Convert(Page("", "<p><span><a href=\"https://b.example/p\">moved</a></span></p><p><span> </span></p>"));
  // The second paragraph here holds a single space, which is too little for an id, yet the
  // redirect itself still stands.
  EXPECT_EQ(blank.outcome, Outcome::Redirect);
  EXPECT_EQ(blank.divId, "contents");
  // The target page is read with that id.
  const Converted target = Convert(Page("", "<p><span>T</span></p><p><span>x</span></p>", "B"), "B");
  EXPECT_EQ(target.outcome, Outcome::Converted);
  EXPECT_EQ(target.header, "T");
}

TEST(DocConverter, PagesTheCuttingRulesCannotCutFailWithoutReadingOutOfRange) {
  struct Case {
    const char* what;
    // The replaced style tag is 23 characters long, hence that count in its case. The cut at 80
    // falls inside the same tag, which starts at offset 66, so the closing div is gone and the
    // page reports "no body".
    std::string page;
    const char* log;
  } cases[] = {
      {"no body div", "<html><p><span>x</span></p></html>", "no body"},
      {"a body without its closing tag", "<div id=\"contents\"><style type=\"text/css\"></style>", "no body"},
      {"wrong first tag", Page("", "").replace(Page("", "").find("<style"), 23, "<style>"),
       "Wrong Tag! Expected: <b><style type=\"text/css\"></b>; found: <b><style></b>"},
      {"an empty body", "<div id=\"contents\"></div>", "found: <b></b>"},
      {"a tag without '>'", Page("", "<p><span>H</span></p><p><span>a < b</span></p>"), "without '>'"},
      {"a paragraph without its closing tag", Page("", "<p><span>H</span></p><p><span>x</span>"),
       "without its closing tag"},
      {"a span without its closing tag", Page("", "<p><span>H</span></p><p><span><span>x</span></p>"),
       "without its closing tag"},
      {"no line break", Page("", "<p><span>only a header</span></p>"), "no line break"},
      {"a declaration without ':'", Page(".a{font-weight}", "<p><span>H</span></p><p><span>x</span></p>"),
       "CSS cannot parse <b>a</b> (<b>font-weight</b>)"},
      {"a trailing ';'", Page(".a{font-weight:700;}", "<p><span>H</span></p><p><span>x</span></p>"),
       "CSS cannot parse"},
      {"the page stops inside a tag", Page("", "<p><span>H</span></p>").substr(0, 80), "no body"},
  };
  for (const Case& c : cases) {
    tr::LogCapture log;
    const Converted r = Convert(c.page);
    EXPECT_EQ(r.outcome, Outcome::Failed) << c.what;
    // Header and text must be empty even where a good first paragraph, H, came before the fault,
    // so a caller never gets half a page.
    EXPECT_EQ(r.header, "") << c.what;
    EXPECT_EQ(r.text, "") << c.what;
    // The last captured line is added to the failure message; the empty check keeps back() from
    // running when nothing was logged.
    EXPECT_TRUE(log.Contains(c.log)) << c.what << ": "
                                     << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
}

// A parser that recursed for each level would need 100,000 nested calls on the first page, and one
// that searched the rest of the page from each '<' would take roughly half a million million steps
// on the second.
TEST(DocConverter, HugeHostileInputsEndQuicklyAndShallowly) {
  std::string nested;
  // Opening and closing tags are equal in number, so the page cannot fail merely for a missing
  // closing tag.
  for (int i = 0; i < 100000; ++i) nested += "<span>";
  nested += "deep";
  for (int i = 0; i < 100000; ++i) nested += "</span>";
  struct Case {
    const char* what;
    std::string page;
  } cases[] = {
      {"100,000 nested spans", Page("", "<p><span>H</span></p><p>" + nested + "</p>")},
      {"1 MB of '<'", Page("", "<p><span>H</span></p><p>" + std::string(1 << 20, '<') + "</p>")},
      {"nested list items", Page("", "<p><span>H</span></p><ul><li><li><li>x</li></li></li></ul>")},
  };
  for (const Case& c : cases) {
    tr::LogCapture log;
    EXPECT_EQ(Convert(c.page).outcome, Outcome::Failed) << c.what;
  }
}

TEST(DocConverter, OurOwnPolicyPagesConvert) {
  const char* langs[] = {"en", "ru", "zh"};
  for (const char* lang : langs) {
    std::FILE* f =
        std::fopen((std::string(TENRING_SOURCE_DIR) + "/assets/policy/" + lang + ".html").c_str(), "rb");
    ASSERT_NE(f, nullptr) << lang;
    std::string page;
    char buf[4096];
    // Only the n bytes just read are appended, since the last block is usually shorter than the
    // buffer; a read of zero ends the loop.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) page.append(buf, n);
    std::fclose(f);
    tr::LogCapture log;
    const Converted r = Convert(page);
    ASSERT_EQ(r.outcome, Outcome::Converted) << lang;
    // The streamed message is evaluated only when the check fails, so front() is reached only if
    // there is a line to show.
    EXPECT_TRUE(log.Lines().empty()) << lang << ": " << log.Lines().front().text;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "begins with" test.
    EXPECT_EQ(r.header.rfind("<b>", 0), 0u) << lang;
    // File names and paths are not translated, so the same strings can be looked for in all three
    // languages.
    EXPECT_NE(r.text.find("prefs.sqlite3"), std::string::npos) << lang;
    EXPECT_NE(r.text.find("~/.local/share/tenring"), std::string::npos) << lang;
    EXPECT_NE(r.text.find("\t\u25cf  "), std::string::npos) << lang;
    EXPECT_EQ(r.hrefs.size(), 2u) << lang;
  }
}

}  // namespace

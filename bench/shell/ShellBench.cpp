/*
 * Times DocConverter on generated pages, from ordinary documents to shapes that strain one part of
 * the parser. A benchmark builds its page untimed and passes it to Convert with the outcome it
 * expects. Sizes come in pairs, the second double the first: twice the time points to linear cost,
 * four times to quadratic.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "shell/DocConverter.h"

namespace {

using tenring::DocConverter;

std::string Page(const std::string& css, const std::string& body) {
  return "<html><body><div id=\"contents\"><style type=\"text/css\">" + css + "</style>" + body +
         "</div></body></html>";
}

// The doubled backslash leaves a single one in the page, so the style sheet holds a CSS escape
// inside a quoted string.
const std::string CSS =
    ".c1{font-weight:700}.c2{font-style:italic}.c3{color:#202124;font-weight:400}"
    ".lst>li:before{content:\"\\0025cf  \"}";

// A page of the accepted shape of about `bytes`: paragraphs of spans with a link, and lists.
std::string AcceptedPage(size_t bytes) {
  // Whole blocks are added until the body reaches `bytes`, so it can overshoot by less than one
  // block; the style sheet and wrapper come on top. The page_bytes counter gives the true size.
  std::string body = "<p><span class=\"c1\">Header</span></p>";
  const std::string block =
      "<p><span class=\"c3\">Tenring keeps your settings &amp; progress in one local file; </span><span "
      "class=\"c2\">nothing leaves the machine</span><span class=\"c3\"><a href=\"https://www.sqlite.org/\">"
      "SQLite</a></span></p><ul class=\"lst\"><li><span class=\"c3\">settings</span></li><li><span "
      "class=\"c1\">progress</span></li></ul>";
  while (body.size() < bytes) body += block;
  return Page(CSS, body);
}

// The outcome is checked on each pass because a page turned down early would otherwise look like a
// fast conversion.
void Convert(benchmark::State& state, const std::string& page, DocConverter::Outcome expected) {
  tr::Log::SetStderr(false);
  for (auto _ : state) {
    // A new converter per pass keeps earlier results out of the measurement; its construction and
    // destruction are timed too.
    DocConverter c;
    const auto outcome = c.Parse(page);
    if (outcome != expected) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(c.LoadedText.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  state.counters["page_bytes"] = static_cast<double>(page.size());
}

void BM_ConvertAcceptedPage(benchmark::State& state) {
  Convert(state, AcceptedPage(static_cast<size_t>(state.range(0))), DocConverter::Outcome::Converted);
}
BENCHMARK(BM_ConvertAcceptedPage)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// For 2 the paragraph holds <span><span>deep</span></span>. The tags balance, yet Failed is
// expected, so this is the time taken to turn a deeply nested page down.
void BM_NestedSpans(benchmark::State& state) {
  std::string nested;
  for (int64_t i = 0; i < state.range(0); ++i) nested += "<span>";
  nested += "deep";
  for (int64_t i = 0; i < state.range(0); ++i) nested += "</span>";
  Convert(state, Page(CSS, "<p><span>H</span></p><p>" + nested + "</p>"), DocConverter::Outcome::Failed);
}
BENCHMARK(BM_NestedSpans)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The first closing bracket after the run is that of the paragraph's end tag. A parser looking
// ahead for it from each of 500,000 opening ones would take about 125 billion steps, which this
// would expose.
void BM_OpenBracketsWithoutClose(benchmark::State& state) {
  const std::string run(static_cast<size_t>(state.range(0)), '<');
  Convert(state, Page(CSS, "<p><span>H</span></p><p>" + run + "</p>"), DocConverter::Outcome::Failed);
}
BENCHMARK(BM_OpenBracketsWithoutClose)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ManyLinks(benchmark::State& state) {
  std::string body = "<p><span>H</span></p><p>";
  // Each link carries one letter of text, so the time goes to tags and links rather than to
  // copying text.
  for (int64_t i = 0; i < state.range(0); ++i) body += "<span><a href=\"https://x.example/\">l</a></span>";
  body += "</p>";
  Convert(state, Page(CSS, body), DocConverter::Outcome::Converted);
}
BENCHMARK(BM_ManyLinks)->Arg(25'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_LongStyleSheet(benchmark::State& state) {
  std::string css;
  std::string classes;
  for (int64_t i = 0; i < state.range(0); ++i) {
    css += ".k" + std::to_string(i) + "{font-weight:700;color:#000000}";
    // Picks k0, k1000, k2000 and so on, spread over the whole sheet: 10 classes for 10,000 rules,
    // 20 for 20,000. Lookups that scanned the sheet would therefore cost four times as much at the
    // larger size.
    if (i % 1000 == 0) classes += "k" + std::to_string(i) + " ";
  }
  std::string body = "<p><span>H</span></p>";
  for (int i = 0; i < 100; ++i) body += "<p><span class=\"" + classes + "\">x</span></p>";
  Convert(state, Page(css, body), DocConverter::Outcome::Converted);
}
BENCHMARK(BM_LongStyleSheet)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// Many classes on elements whose rules are looked up per element.
void BM_ManyClassesPerElement(benchmark::State& state) {
  std::string css;
  std::string classes;
  for (int64_t i = 0; i < 1000; ++i) css += ".k" + std::to_string(i) + "{font-weight:700}";
  // The remainder keeps each name among the 1,000 rules defined above. At 500 the list runs from
  // k0 to k499; beyond 1,000 names would repeat. With 100 elements, 1,000 classes make 100,000
  // class references.
  for (int64_t i = 0; i < state.range(0); ++i) classes += "k" + std::to_string(i % 1000) + " ";
  std::string body = "<p><span>H</span></p>";
  for (int i = 0; i < 100; ++i) body += "<p><span class=\"" + classes + "\">x</span></p>";
  Convert(state, Page(css, body), DocConverter::Outcome::Converted);
}
BENCHMARK(BM_ManyClassesPerElement)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/ui/text/TextLayout.h"

namespace {

// About 1,000 characters of the kind of rich text the game shows: quest lines with highlighted
// numbers, a policy paragraph with bold, italic and a link, some Russian and Chinese.
std::string RichSample() {
  const std::string parts[] = {
      "Hit the <color=#00ffc0>10</color> zone <color=#00ffc0>25</color> times with the <b>pistol</b>. ",
      "<i>Please read</i> the <b>privacy policy</b>: <color=#3366FFFF>https://example.org/policy</color>\n",
      "\t\xE2\x97\x8F  Попадите в <color=#00ffc0>десятку</color> <b>5</b> раз. ",
      "\xE5\x91\xBD\xE4\xB8\xAD<color=#00ffc0>10</color>\xE7\x8E\xAF<size=28>\xE4\xB8\x80\xE6\xAC\xA1</"
      "size>. ",
  };
  std::string text;
  for (int i = 0; tr::Utf8::CountCodePoints(text) < 1000; ++i) text += parts[i % 4];
  while (tr::Utf8::CountCodePoints(text) > 1000) text.pop_back();  // may cut a tag: drawn as text
  return text;
}

void BM_LayoutRichText1000(benchmark::State& state) {
  tr::Log::SetStderr(false);
  const std::string text = RichSample();
  tr::TextSettings settings;
  settings.fontSize = 22.f;
  settings.rectSize = {600.f, 2000.f};
  tr::TextMeshData mesh;
  tr::TextLayout::Layout(text, settings, mesh);  // glyphs cached before timing
  for (auto _ : state) {
    tr::TextLayout::Layout(text, settings, mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["chars"] = mesh.characterCount;
  state.counters["lines"] = mesh.lineCount;
}
BENCHMARK(BM_LayoutRichText1000)->Unit(benchmark::kMicrosecond);

}  // namespace

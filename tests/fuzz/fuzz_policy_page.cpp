// The policy page converter on arbitrary pages: never a crash, never a read out of range, never a
// deep recursion; a converted page has a one-line header, and a failed one leaves nothing behind.
// The first byte chooses between the raw input and the input cut into a style sheet and a body
// inside the page skeleton, so that the style sheet and the element rules are reached too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "shell/DocConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    tr::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string page;
  if (!input.empty() && (input[0] & 1)) {
    input.remove_prefix(1);
    const size_t cut = input.find('\0');
    const std::string_view css = input.substr(0, cut);
    const std::string_view body = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    page = "<div id=\"contents\"><style type=\"text/css\">" + std::string(css) + "</style>" +
           std::string(body) + "</div>";
  } else {
    page.assign(input);
  }
  tenring::DocConverter converter;
  converter.SetLinkColorTag("<color=#8AB4F8FF>");
  switch (converter.Parse(page)) {
    case tenring::DocConverter::Outcome::Converted:
      if (converter.LoadedHeader.find('\n') != std::string::npos) std::abort();
      break;
    case tenring::DocConverter::Outcome::Failed:
      if (!converter.LoadedHeader.empty() || !converter.LoadedText.empty() || !converter.hrefValues.empty())
        std::abort();
      break;
    case tenring::DocConverter::Outcome::Redirect:
      break;
  }
  return 0;
}

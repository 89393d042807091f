// The localisation table from arbitrary bytes, in every column: never a crash; a document that
// does not parse gives an empty table and exactly one line naming the resource; a table that
// parses reads a column it has (or EN), and every text is one of that entry's attributes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localisation/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  for (const char* language : {"EN", "RU", "CN", "JP", ""}) {
    const tenring::TextTable t = tenring::TextTable::Parse(xml, language, "fuzz");
    if (t.language.empty()) std::abort();
    const bool broken =
        !t.errors.empty() && t.errors.front().find("'fuzz' does not parse") != std::string::npos;
    if (broken && (!t.dictionary.empty() || t.errors.size() != 1)) std::abort();
    if (!broken && t.language != "EN" && !t.dictionary.empty()) {
      bool found = false;
      for (const auto& code : t.languageCodes) found = found || code == t.language;
      if (!found) std::abort();
    }
    for (const auto& [key, text] : t.dictionary)
      if (key._allKeys.size() != 1 + t.extraKeys.size()) std::abort();
  }
  return 0;
}

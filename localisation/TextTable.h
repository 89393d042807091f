#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localisation/Key.h"

namespace tenring {

// One language column of a keyed XML text table, as read. The table's root holds one element per
// text, named by its key, with one attribute per language code and optionally further attributes
// that extend the key:
//   <Localization> <agree EN="I agree" RU="Принимаю" CN="同意"/> </Localization>
// The first element's attribute names decide the columns. Attribute texts are kept exactly as
// written, XML escapes included ("&lt;b&gt;" stays so), because the widgets read them as markup.
// Pure: no engine, so that it can be fuzzed and benchmarked alone.
struct TextTable {
  static constexpr const char* DEFAULT_LANGUAGE_CODE = "EN";
  static constexpr const char* LANGUAGE_CODES[] = {"EN", "RU", "CN", "JP"};

  std::vector<std::string> languageCodes;  // the language columns, in attribute order
  std::vector<std::string> extraKeys;      // the other columns
  std::string language;                    // the column read
  std::unordered_map<Key, std::string, Key::EqualityComparer, Key::EqualityComparer> dictionary;
  // What went wrong, one log line each: a document that does not parse (naming the resource and
  // the byte offset; the table is then empty) and every duplicate key (the first one is kept).
  std::vector<std::string> errors;

  static bool IsLanguageCode(std::string_view code);
  // Reads the column `language` ("EN" when it is empty or the table has no such column; an empty
  // text falls back to the entry's "EN" text).
  static TextTable Parse(std::string_view xml, std::string_view language, std::string_view resourceName);
};

}  // namespace tenring

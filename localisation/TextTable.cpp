/*
 * Turns the XML text of a localisation table into a dictionary for one language. Parse loads the
 * document, sorts the first element's attributes into language codes and key parts, settles which
 * column to read, then walks the root's elements once to fill the dictionary. Problems go into the
 * result's errors, so the caller gets a table in either case.
 */
#include "localisation/TextTable.h"

#include <algorithm>
#include <pugixml.hpp>

namespace tenring {

bool TextTable::IsLanguageCode(std::string_view code) {
  return std::find(std::begin(LANGUAGE_CODES), std::end(LANGUAGE_CODES), code) != std::end(LANGUAGE_CODES);
}

TextTable TextTable::Parse(std::string_view xml, std::string_view language, std::string_view resourceName) {
  TextTable table;
  table.language = std::string(language);
  pugi::xml_document doc;
  // Escapes and attribute whitespace stay as written: the texts are markup for the widgets.
  const unsigned flags = pugi::parse_default & ~(pugi::parse_escapes | pugi::parse_wconv_attribute);
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
  if (!parsed) {
    table.errors.push_back("Localisation table '" + std::string(resourceName) + "' does not parse at byte " +
                           std::to_string(parsed.offset) + ": " + parsed.description() +
                           "; its texts are empty");
    table.language = DEFAULT_LANGUAGE_CODE;
    return table;
  }
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node first =
      root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
  for (pugi::xml_attribute a : first.attributes())
    (IsLanguageCode(a.name()) ? table.languageCodes : table.extraKeys).emplace_back(a.name());
  // The choice has to wait until the columns are known. Asking for "JP" in a table with EN and RU
  // reads "EN".
  if (table.language.empty() || std::find(table.languageCodes.begin(), table.languageCodes.end(),
                                          table.language) == table.languageCodes.end())
    table.language = DEFAULT_LANGUAGE_CODE;

  std::size_t count = 0;
  for (pugi::xml_node n : root.children())
    if (n.type() == pugi::node_element && n.attribute(table.language.c_str())) ++count;
  table.dictionary.reserve(count);
  for (pugi::xml_node n : root.children()) {
    if (n.type() != pugi::node_element) continue;
    const pugi::xml_attribute text = n.attribute(table.language.c_str());
    // An element without the column gets no entry at all, while one whose text is empty takes its
    // EN text below.
    if (!text) continue;
    Key key{std::string(n.name())};
    // A missing attribute adds an empty part, so each key has the same number of parts in the same
    // order.
    for (const std::string& extra : table.extraKeys)
      key._allKeys.emplace_back(n.attribute(extra.c_str()).value());
    std::string value = text.value();
    if (value.empty()) value = n.attribute(DEFAULT_LANGUAGE_CODE).value();
    // try_emplace leaves an existing entry alone, so the first text stays.
    if (!table.dictionary.try_emplace(std::move(key), std::move(value)).second) {
      table.errors.emplace_back("В словаре локализации есть дубликаты! Они будут пропущены.");
    }
  }
  return table;
}

}  // namespace tenring

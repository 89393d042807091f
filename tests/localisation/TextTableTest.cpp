// The XML table as read (one language column, its fallbacks, duplicates, escapes, compound keys,
// broken documents), the compound key, and the system language from every locale form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "localisation/DTextSource.h"
#include "localisation/Key.h"
#include "localisation/SystemLanguage.h"
#include "localisation/TextTable.h"
#include "tests/support/ScopedEnv.h"

namespace {
using tenring::Key;
using tenring::SystemLanguage;
using tenring::SystemLanguages;
using tenring::TextTable;

// Several tests share this table and depend on its exact entries: agree appears three times to
// give two duplicates, empty_ru has an empty attribute, no_ru lacks the attribute altogether, and
// bold carries XML escapes. Adding or removing an entry can change the expected error count.
constexpr const char* TABLE = R"(<?xml version="1.0" encoding="utf-8"?>
<Localization>
  <!-- a comment first -->
  <agree EN="I agree" RU="Принимаю" CN="同意"/>
  <empty_ru EN="Only English" RU="" CN="仅"/>
  <bold EN="&lt;b&gt;Bold&lt;/b&gt;" RU="&lt;b&gt;Жирный&lt;/b&gt;" CN="&amp;"/>
  <agree EN="Second" RU="Второй" CN="第二"/>
  <agree EN="Third" RU="Третий" CN="第三"/>
  <no_ru EN="English only"/>
</Localization>)";

TEST(TextTable, ReadsOneColumnWithItsFallbacks) {
  struct Case {
    const char* language;
    const char* key;
    const char* text;  // nullptr: not in the column
    const char* column;
  };
  const Case cases[] = {
      {"RU", "agree", "Принимаю", "RU"},
      {"CN", "agree", "同意", "CN"},
      {"EN", "agree", "I agree", "EN"},
      {"RU", "empty_ru", "Only English", "RU"},  // an empty text falls back to the entry's EN text
      {"JP", "agree", "I agree", "EN"},          // a language the table lacks: the EN column
      {"", "agree", "I agree", "EN"},
      {"RU", "bold", "&lt;b&gt;Жирный&lt;/b&gt;", "RU"},  // escapes stay as written
      {"CN", "bold", "&amp;", "CN"},
      {"RU", "no_ru", nullptr, "RU"},  // no attribute in this column: not selected
  };
  // The column is fixed when the table is parsed, so each case parses it anew. The column field
  // holds the language really used: asking for JP gives EN.
  for (const Case& c : cases) {
    TextTable t = TextTable::Parse(TABLE, c.language, "test");
    EXPECT_EQ(t.language, c.column) << c.language;
    auto it = t.dictionary.find(Key{std::string(c.key)});
    if (!c.text) {
      EXPECT_EQ(it, t.dictionary.end()) << c.language << " " << c.key;
      // The iterator is end() here and must not be dereferenced by the text check below.
      continue;
    }
    // This is an ASSERT and not an EXPECT because the next line dereferences the iterator.
    ASSERT_NE(it, t.dictionary.end()) << c.language << " " << c.key;
    EXPECT_EQ(it->second, c.text) << c.language << " " << c.key;
  }
  TextTable t = TextTable::Parse(TABLE, "EN", "test");
  // The codes come in the order of the columns in the document, and the entry that has only EN
  // does not shorten the list.
  EXPECT_EQ(t.languageCodes, (std::vector<std::string>{"EN", "RU", "CN"}));
  EXPECT_TRUE(t.extraKeys.empty());
}

TEST(TextTable, DuplicateKeysKeepTheFirstAndSayEachOne) {
  TextTable t = TextTable::Parse(TABLE, "EN", "test");
  EXPECT_EQ(t.dictionary.at(Key{std::string("agree")}), "I agree");
  // Of the three agree entries the first is kept and two are dropped. The exact size also guards
  // the index below and shows that the other entries raise no complaint.
  ASSERT_EQ(t.errors.size(), 2u);
  EXPECT_EQ(t.errors[0], "В словаре локализации есть дубликаты! Они будут пропущены.");
}

TEST(TextTable, ExtraColumnsExtendTheKey) {
  // Both elements are called title and differ only in screen. That attribute is taken as a further
  // part of the key and not as a language, so the two are not duplicates.
  const char* xml =
      R"(<T><title screen="menu" EN="Menu" RU="Меню"/><title screen="shop" EN="Shop" RU="Магазин"/></T>)";
  TextTable t = TextTable::Parse(xml, "RU", "test");
  EXPECT_EQ(t.extraKeys, (std::vector<std::string>{"screen"}));
  // The parts of the key are the element name and then the value of the extra column. With an
  // extra column present, "title" alone matches nothing, as the next check shows.
  EXPECT_EQ(t.dictionary.at(Key{std::vector<std::string>{"title", "shop"}}), "Магазин");
  EXPECT_EQ(t.dictionary.count(Key{std::string("title")}), 0u);
  EXPECT_TRUE(t.errors.empty());
}

TEST(TextTable, ABrokenDocumentNamesTheResourceAndOffsetAndGivesAnEmptyTable) {
  // The four documents break in different ways: a closing tag that does not match, an attribute
  // value without its end quote, no content at all, and bytes that are not XML text.
  const char* broken[] = {"<Localization><agree EN=\"x\"></Localization>", "<a EN=\"unclosed", "",
                          "\xff\xfe<"};
  for (const char* xml : broken) {
    TextTable t = TextTable::Parse(xml, "RU", "localisation/Broken.xml");
    EXPECT_TRUE(t.dictionary.empty()) << xml;
    // RU was asked for, but a table that could not be read has no columns and reports the default
    // language, so callers never see an empty one.
    EXPECT_EQ(t.language, "EN");
    ASSERT_EQ(t.errors.size(), 1u) << xml;
    EXPECT_NE(t.errors[0].find("'localisation/Broken.xml' does not parse at byte "), std::string::npos)
        << t.errors[0];
  }
  TextTable t = TextTable::Parse("<Localization><agree EN=\"x\"></Localization>", "EN", "r");
  // The offset can be counted by hand: <Localization> takes 14 bytes and the agree tag 14 more, so
  // the closing tag starts at byte 28 and the name that does not match, after its two opening
  // characters, at byte 30.
  EXPECT_NE(t.errors[0].find("at byte 30"), std::string::npos) << t.errors[0];
}

TEST(Key, TextFormAndComparer) {
  EXPECT_EQ(Key(std::vector<std::string>{"agree", "x"}).ToString(), "[agree], x");
  EXPECT_EQ(Key(std::string("agree")).ToString(), "[agree]");
  // The comparer serves as both functors of a hash map: with two keys it tests equality, with one
  // it returns the hash. Equal keys must give equal hashes, or lookups in the dictionary would
  // miss.
  Key::EqualityComparer eq;
  const Key a(std::vector<std::string>{"a", "b"}), b(std::vector<std::string>{"a", "b"}),
      c(std::vector<std::string>{"ab"}), d(std::vector<std::string>{"a"});
  EXPECT_TRUE(eq(a, b));
  EXPECT_EQ(eq(a), eq(b));
  // Keys are compared part by part, so "a" and "b" differ from a single "ab" although the joined
  // letters are the same. A key that is only the beginning of another is not equal to it either.
  EXPECT_FALSE(eq(a, c));
  EXPECT_FALSE(eq(a, d));
  // The hash starts at 19 and for a part is multiplied by 31 before the hash of that part is
  // added. The key d has one part, so a single round gives the whole value.
  EXPECT_EQ(eq(d), 19u * 31u + std::hash<std::string>{}("a"));
}

TEST(SystemLanguage, FromEveryLocaleForm) {
  struct Case {
    const char* locale;
    SystemLanguage language;
    const char* code;  // the table column it reads
  };
  // For Chinese a script beats the region, so zh_Hant_CN is Traditional in spite of CN. Without a
  // script CN and SG mean Simplified, and a bare zh counts as Traditional. Languages without a
  // column give an empty code, for which TextTable reads EN.
  const Case cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian, "RU"},
      {"ru", SystemLanguage::Russian, "RU"},
      {"ru_UA@euro", SystemLanguage::Russian, "RU"},
      {"en_US.UTF-8", SystemLanguage::English, "EN"},
      {"C", SystemLanguage::English, "EN"},
      {"POSIX", SystemLanguage::English, "EN"},
      {"C.UTF-8", SystemLanguage::English, "EN"},
      {"fr_FR.UTF-8", SystemLanguage::Other, ""},
      {"de", SystemLanguage::Other, ""},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "CN"},
      {"zh_SG", SystemLanguage::ChineseSimplified, "CN"},
      {"zh_Hans", SystemLanguage::ChineseSimplified, "CN"},
      {"zh-Hans-CN", SystemLanguage::ChineseSimplified, "CN"},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, ""},
      {"zh_HK", SystemLanguage::ChineseTraditional, ""},
      {"zh_Hant_CN", SystemLanguage::ChineseTraditional, ""},
      {"zh", SystemLanguage::ChineseTraditional, ""},
      {"ja_JP.UTF-8", SystemLanguage::Japanese, "JP"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemLanguages::FromLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(tenring::DTextSource::CodeOf(SystemLanguages::FromLocale(c.locale)), c.code) << c.locale;
  }
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one does not count; the command
// line's choice wins over all of them.
TEST(SystemLanguage, EnvironmentOrderAndOverride) {
  // A null pointer stands for a variable that is not set, and an empty string for one that is set
  // but has no value. Both are passed over, as the second and third cases show.
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    SystemLanguage language;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", "zh_CN", "en_US", SystemLanguage::Russian},
      {"", "zh_CN", "ru_RU", SystemLanguage::ChineseSimplified},
      {nullptr, nullptr, "ja_JP", SystemLanguage::Japanese},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
  };
  for (const Case& c : cases) {
    // The guard lives for one round, so the locale of one case is gone before the next is set.
    const tr::test::ScopedLocale locale(c.all, c.messages, c.lang);
    EXPECT_EQ(SystemLanguages::Current(), c.language) << (c.lang ? c.lang : "none");
  }
  // The flag zh means Simplified, unlike the locale zh, which means Traditional.
  SystemLanguages::SetOverride(SystemLanguages::FromFlag("zh"));
  EXPECT_EQ(SystemLanguages::Current(), SystemLanguage::ChineseSimplified);
  // The override is static and would decide the language in later tests, so it is removed as soon
  // as it has been checked.
  SystemLanguages::SetOverride(std::nullopt);
  EXPECT_EQ(SystemLanguages::FromFlag("ru"), SystemLanguage::Russian);
  EXPECT_EQ(SystemLanguages::FromFlag("en"), SystemLanguage::English);
  // Flags must match exactly and in lower case: RU is a column code of the table, not a flag. An
  // unknown flag gives nullopt, the same value that clears the override.
  EXPECT_EQ(SystemLanguages::FromFlag("de"), std::nullopt);
  EXPECT_EQ(SystemLanguages::FromFlag("RU"), std::nullopt);
}

}  // namespace

// The text sources in a running game: the shared instance made on demand over the shipped table,
// missing keys, a language change, a broken resource, the widget filler and the Russian override;
// and the shipped table itself, complete in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "localisation/DLocalizationManager.h"
#include "localisation/DLocalizeMe.h"
#include "localisation/LocalizeText.h"
#include "localisation/SystemLanguage.h"
#include "localisation/TextTable.h"
#include "platform/core/Engine.h"
#include "platform/res/Assets.h"
#include "platform/ui/Text.h"
#include "tests/support/GameHarness.h"

namespace {
using tenring::DLocalizationManager;
using tenring::DTextSource;
using tenring::SystemLanguage;
using tenring::SystemLanguages;

// The override set through SystemLanguages is static and outlives a test body, so the destructor
// clears it, also when an ASSERT leaves the body early. Without that, the next test would start in
// this one's language.
class TextSourceTest : public testing::Test {
 protected:
  ~TextSourceTest() override { SystemLanguages::SetOverride(std::nullopt); }
  tenring::test::GameHarness h;
};

TEST_F(TextSourceTest, SharedSourceIsMadeOnceInThePlayersLanguageAndSurvivesSceneLoads) {
  // The language has to be chosen before Instance(): that call makes and initialises the source at
  // once, as the checks on inited and language show without a frame in between.
  SystemLanguages::SetOverride(SystemLanguage::Russian);
  DLocalizationManager* m = DLocalizationManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object().name(), DLocalizationManager::AUTO_OBJECT_NAME);
  EXPECT_EQ(m->resource, "Localization");
  EXPECT_TRUE(m->inited);
  EXPECT_EQ(m->language, "RU");
  EXPECT_EQ(m->GetLocalText("agree"), "Принимаю");
  EXPECT_EQ(m->languageCodes, (std::vector<std::string>{"EN", "RU", "CN"}));
  // The new scene has no objects, so a source found after it can only be the earlier one that
  // lived on or a fresh one; comparing the pointers tells which.
  ASSERT_NE(h.LoadSceneJson(R"({"name": "next", "objects": []})"), nullptr);
  h.Step();
  EXPECT_EQ(DLocalizationManager::Instance(), m);
  // This word is part of the warning TextTable gives for repeated keys, so its absence also shows
  // that the shipped table loaded without duplicates.
  EXPECT_FALSE(h.log().Contains("дубликаты"));
}

TEST_F(TextSourceTest, MissingKeyLogsAndGivesTheEmptyText) {
  SystemLanguages::SetOverride(SystemLanguage::English);
  DLocalizationManager* m = DLocalizationManager::Instance();
  EXPECT_EQ(m->GetLocalText("no_such_key"), "");
  EXPECT_TRUE(h.log().Contains("Не найден ключ локализации: [no_such_key]"));
  // Extra parts belong to the key. "agree" alone exists in the table, but "agree" with "extra" is
  // a different compound key, so the lookup misses and does not fall back to the shorter one.
  EXPECT_EQ(m->GetLocalText("agree", {"extra"}), "");
  EXPECT_TRUE(h.log().Contains("Не найден ключ локализации: [agree], extra"));
}

// A language change lasts only on a source that does not ask the system at every load.
TEST_F(TextSourceTest, ChangeLanguage) {
  SystemLanguages::SetOverride(SystemLanguage::English);
  DLocalizationManager* m = DLocalizationManager::Instance();
  // While runtimeLanguageDefinition holds, the load asks the system again and gets English from
  // the override, so the requested CN is lost. Only after the flag is cleared does the same call
  // take effect.
  m->ChangeLanguage("CN");
  EXPECT_EQ(m->language, "EN");
  m->runtimeLanguageDefinition = false;
  m->ChangeLanguage("CN");
  EXPECT_EQ(m->GetLocalText("agree"), "同意");
  // This has to be checked before the change to DE, because the log keeps its lines and that
  // change writes the very message looked for here.
  EXPECT_FALSE(h.log().Contains("неизвестый"));
  // The table has no DE column, so the source warns, goes back to EN and still answers with real
  // text rather than with empty strings.
  m->ChangeLanguage("DE");
  EXPECT_TRUE(h.log().Contains("Язык сменён на неизвестый, будет использован язык по умолчанию."));
  EXPECT_EQ(m->language, "EN");
  EXPECT_EQ(m->GetLocalText("agree"), "I agree");
}

TEST_F(TextSourceTest, BrokenOrMissingResourceGivesOneLineAndEmptyTexts) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tenring-texts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "localisation");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a source reads it. The agree element is never closed, which makes the closing
  // Localization tag a mismatch.
  std::ofstream(dir / "localisation" / "Broken.xml")
      << "<Localization><agree EN=\"x\" RU=\"y\"></Localization>";
  // The asset root is shared by the whole process. It is kept here and put back below, or later
  // tests would look for the shipped table in a deleted directory.
  const auto root = tr::Assets::Root();
  tr::Assets::SetRoot(dir);
  for (const char* resource : {"Broken", "Absent"}) {
    // Clearing the log in each round makes the count of one below apply to a single resource.
    h.log().Clear();
    tr::Object* o = tr::CreateObject(resource);
    auto* source = o->AddComponent<DTextSource>();
    // The name is set before the first GetLocalText(), so that the load uses this resource and not
    // the default one.
    source->resource = resource;
    EXPECT_EQ(source->GetLocalText("agree"), "");
    EXPECT_TRUE(source->inited);
    EXPECT_TRUE(h.log().Contains(std::string("localisation/") + resource + ".xml")) << resource;
    EXPECT_EQ(h.log().Count("Localisation table"), 1) << resource;
    // Only Broken reaches the XML parser and gets a byte offset. Absent fails earlier, when the
    // file is read, but both end in one log line, an empty text and inited being true.
    EXPECT_EQ(h.log().Contains("does not parse at byte"), std::string(resource) == "Broken");
  }
  tr::Assets::SetRoot(root);
  std::filesystem::remove_all(dir);
}

TEST_F(TextSourceTest, LocalizeMeFillsItsTextFromItsSourceOrTheSharedOne) {
  SystemLanguages::SetOverride(SystemLanguage::ChineseSimplified);
  std::string error;
  // The system language is Chinese, but OwnSource is fixed to RU by turning
  // runtimeLanguageDefinition off. The same code, try_again, therefore gives Chinese on the label
  // without a textSource and Russian on the one that refers to "own".
  ASSERT_NE(h.LoadSceneJson(R"({"name": "labels", "objects": [
    {"id": "own", "name": "OwnSource", "components": [
      {"type": "DTextSource", "fields": {"resource": "Localization", "runtimeLanguageDefinition": false, "language": "RU"}}]},
    {"name": "Shared", "components": [{"type": "Text", "fields": {"text": "authored"}},
                                      {"type": "DLocalizeMe", "fields": {"code": "try_again"}}]},
    {"name": "Own", "components": [{"type": "Text", "fields": {"text": "authored"}},
                                   {"type": "DLocalizeMe", "fields": {"code": "try_again", "textSource": {"ref": "own"}}}]}
  ]})",
                            &error),
            nullptr)
      << error;
  h.Step(2);
  auto text = [](const char* name) {
    std::string out;
    // The name is compared before GetComponent is used, because OwnSource has no Text to read
    // from.
    tr::Engine::Get().VisitObjects(true, [&](const tr::Object& o) {
      if (o.name() == name) out = o.GetComponent<tr::ui::Text>()->text;
      return true;
    });
    return out;
  };
  EXPECT_EQ(text("Shared"), "重试");
  EXPECT_EQ(text("Own"), "Повторить");
}

TEST_F(TextSourceTest, LocalizeMeWithoutCodeIsRejectedAtLoad) {
  std::string error;
  // A label without a code makes the whole scene fail to load, and the error names the object so
  // that its author can find it.
  EXPECT_EQ(h.LoadSceneJson(R"({"name": "bad", "objects": [{"name": "Label", "components": [
    {"type": "Text", "fields": {}}, {"type": "DLocalizeMe", "fields": {}}]}]})",
                            &error),
            nullptr);
  EXPECT_NE(error.find("DLocalizeMe on 'Label' has no code"), std::string::npos) << error;
}

TEST_F(TextSourceTest, RussianOverrideAndBuiltInTable) {
  for (SystemLanguage lang : {SystemLanguage::Russian, SystemLanguage::English}) {
    SystemLanguages::SetOverride(lang);
    tr::Object* o2 = tr::CreateObject("Label2");
    // The object stays inactive while it is put together, so that LocalizeText does not run before
    // text_ru is set. Activating it applies the text at once, with no frame step before the check.
    o2->SetActive(false);
    o2->AddComponent<tr::ui::Text>()->text = "Hello";
    o2->AddComponent<tenring::LocalizeText>()->text_ru = "Привет[enter]мир";
    o2->SetActive(true);
    // The override replaces the text only in Russian and turns [enter] into a line break. In
    // English the authored "Hello" stays.
    EXPECT_EQ(o2->GetComponent<tr::ui::Text>()->text,
              lang == SystemLanguage::Russian ? "Привет\nмир" : "Hello");
    // LanguageController knows Russian and otherwise answers in Chinese, even when the language is
    // English. A code it does not know comes back unchanged.
    EXPECT_EQ(tenring::LanguageController::GetString("yes"), lang == SystemLanguage::Russian ? "Да" : "是");
  }
  EXPECT_EQ(tenring::LanguageController::GetString("unknown_code"), "unknown_code");
}

// Every entry of the shipped table has a text of its own in each of its three languages (none
// falls back to English), and no key is there twice.
TEST_F(TextSourceTest, ShippedTableIsCompleteInEveryLanguage) {
  auto xml = tr::Assets::ReadText(DTextSource::ResourcePath("Localization"));
  ASSERT_TRUE(xml) << xml.error;
  const auto en = tenring::TextTable::Parse(*xml.value, "EN", "Localization");
  EXPECT_TRUE(en.errors.empty());
  EXPECT_GT(en.dictionary.size(), 80u);
  for (const char* lang : {"RU", "CN"}) {
    const auto t = tenring::TextTable::Parse(*xml.value, lang, "Localization");
    EXPECT_EQ(t.language, lang);
    // Equal sizes, together with at() below, which throws for a key that English lacks, show that
    // both columns hold the same set of keys.
    EXPECT_EQ(t.dictionary.size(), en.dictionary.size()) << lang;
    // An empty translation is replaced by the English text when the table is read, so a text equal
    // to the English one counts as missing. A translation that is rightly spelt the same as the
    // English would fail here too.
    for (const auto& [key, text] : t.dictionary)
      EXPECT_NE(text, en.dictionary.at(key)) << lang << key.ToString();
  }
}

}  // namespace

// Quest descriptions in each language from the shipped table: the patterns per type and range,
// the highlighted numbers and names, the plural words by each language's rule, upper case that
// leaves the markup alone, and plain text from markup.
#include "localisation/DLocalizationManager.h"
#include "localisation/SystemLanguage.h"
#include "localisation/TextCase.h"
#include "quests/QuestDescriptionProvider.h"
#include "quests/QuestView.h"
#include "tests/quests/QuestFixture.h"

namespace tenring::test {
namespace {

using Provider = QuestDescriptionProvider;

class QuestDescriptionTest : public testing::Test, public QuestGame {
 protected:
  // QuestGame is a base, so its harness and catalogue are ready before this body loads the scene.
  // One Reload type is enough, because the tests pass hand-built quests to the provider instead of
  // drawing them.
  QuestDescriptionTest() { Load(ManagerJson(1, 0, {{"Reload", 1, 10}})); }
  // The language override and the current range are static and would carry over into later tests,
  // so both are put back here.
  ~QuestDescriptionTest() override {
    SystemLanguages::SetOverride(std::nullopt);
    Provider::SetCurrentRange(0);
  }
  // Switches the language in the middle of a test. The override is set first, then inited is
  // cleared so that Init runs again and takes up the new language.
  static void Speak(SystemLanguage language) {
    SystemLanguages::SetOverride(language);
    DLocalizationManager* m = DLocalizationManager::Instance();
    m->inited = false;
    m->Init();
  }
};

// Wraps text in the highlight markup exactly as the provider must emit it, since the results are
// compared as whole strings.
std::string H(const std::string& s) {
  return "<color=#00ffc0>" + s + "</color>";
}

// Russian takes _1 when the number ends in 1 and _234 when it ends in 2 to 4, except for endings
// 11 to 14, which are _regular. English takes _1 for 1 alone, so 21 is _1 in Russian but _regular
// in English. Chinese has a single form.
TEST(QuestPlural, EachLanguageByItsOwnRule) {
  struct Case {
    long long n;
    const char* ru;
    const char* en;
  };
  // 111 and 112 show that the exception looks at the last two digits, not at the whole number:
  // they end in 11 and 12, while 101 ends in 01 and takes _1.
  const Case cases[] = {
      {0, "_regular", "_regular"},   {1, "_1", "_1"},
      {2, "_234", "_regular"},       {3, "_234", "_regular"},
      {4, "_234", "_regular"},       {5, "_regular", "_regular"},
      {10, "_regular", "_regular"},  {11, "_regular", "_regular"},
      {12, "_regular", "_regular"},  {14, "_regular", "_regular"},
      {20, "_regular", "_regular"},  {21, "_1", "_regular"},
      {22, "_234", "_regular"},      {25, "_regular", "_regular"},
      {34, "_234", "_regular"},      {101, "_1", "_regular"},
      {111, "_regular", "_regular"}, {112, "_regular", "_regular"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Provider::PluralSuffix(c.n, "RU"), c.ru) << c.n;
    EXPECT_EQ(Provider::PluralSuffix(c.n, "EN"), c.en) << c.n;
    EXPECT_EQ(Provider::PluralSuffix(c.n, "CN"), "_regular") << c.n;
  }
}

TEST_F(QuestDescriptionTest, EveryTypeInEveryLanguage) {
  struct Case {
    SystemLanguage language;
    int range;
    // Initialised in the order order, type, typeParam, requirement, progress, wasRewarded.
    QuestInfo quest;
    std::string text;
  };
  // Range 2 changes the Bullseye wording to cans, while range 1 reads the same as range 0. The 50
  // in the advert row is coinForAds from the fixture's catalogue; it also picks the plural, as the
  // requirement of 3 would have given "монеты". Type None yields an empty string.
  const Case cases[] = {
      {SystemLanguage::Russian,
       0,
       {1, QuestType::Bullseye, 0, 21, 0, false},
       "Попади в яблочко " + H("21") + " раз"},
      {SystemLanguage::Russian,
       0,
       {1, QuestType::Bullseye, 0, 22, 0, false},
       "Попади в яблочко " + H("22") + " раза"},
      {SystemLanguage::Russian,
       0,
       {1, QuestType::Reload, 0, 25, 0, false},
       "Перезаряди оружие " + H("25") + " раз"},
      {SystemLanguage::Russian, 2, {1, QuestType::Bullseye, 0, 5, 0, false}, "Сбей банки " + H("5") + " раз"},
      {SystemLanguage::Russian,
       1,
       {1, QuestType::Bullseye, 0, 5, 0, false},
       "Попади в яблочко " + H("5") + " раз"},
      {SystemLanguage::Russian, 0, {1, QuestType::Money, 0, 2, 0, false}, "Заработай " + H("2") + " монеты"},
      {SystemLanguage::Russian, 0, {1, QuestType::Money, 0, 11, 0, false}, "Заработай " + H("11") + " монет"},
      // The advert's reward, not the requirement, is the number shown and counted.
      {SystemLanguage::Russian,
       0,
       {1, QuestType::VideoAds, 0, 3, 0, false},
       "Посмотри рекламу за " + H("50") + " монет"},
      {SystemLanguage::Russian,
       0,
       {1, QuestType::Shoot, 2, 40, 0, false},
       "Выстрели " + H("40") + " раз из " + H("S-17 Страйкер")},
      {SystemLanguage::Russian,
       0,
       {1, QuestType::BuySkin, 4, 1, 0, false},
       "Купи камуфляж " + H("\"Тигровый\"")},
      {SystemLanguage::English,
       0,
       {1, QuestType::Bullseye, 0, 21, 0, false},
       "Hit the bullseye " + H("21") + " times"},
      {SystemLanguage::English, 0, {1, QuestType::Reload, 0, 1, 0, false}, "Reload " + H("1") + " time"},
      {SystemLanguage::English, 0, {1, QuestType::Money, 0, 21, 0, false}, "Earn " + H("21") + " coins"},
      {SystemLanguage::English,
       2,
       {1, QuestType::Bullseye, 0, 3, 0, false},
       "Break cans " + H("3") + " times"},
      {SystemLanguage::English,
       0,
       {1, QuestType::Shoot, 0, 40, 0, false},
       "Shoot " + H("40") + " times with " + H("P-9 Compact")},
      {SystemLanguage::ChineseSimplified,
       0,
       {1, QuestType::Bullseye, 0, 21, 0, false},
       "击中靶心 " + H("21") + " 次"},
      {SystemLanguage::ChineseSimplified,
       0,
       {1, QuestType::BuySkin, 6, 1, 0, false},
       "购买迷彩 " + H("\"雪地\"")},
      {SystemLanguage::ChineseSimplified, 0, {1, QuestType::None, 0, 0, 0, false}, ""},
  };
  for (const Case& c : cases) {
    // Language and range are global inputs to Get, so both are set for every row rather than
    // inherited from the row before.
    Speak(c.language);
    Provider::SetCurrentRange(c.range);
    EXPECT_EQ(Provider::Get(c.quest), c.text) << c.quest.ToText();
  }
  // Checked once after the loop, so a single missing localisation key in any row fails the test.
  EXPECT_FALSE(h.log().Contains("Не найден ключ"));
}

TEST_F(QuestDescriptionTest, ParameterOfATypeWithoutOneIsLogged) {
  // Reload takes no parameter, so a request for one returns an empty string and leaves a log line
  // naming the type and the value.
  EXPECT_EQ(Provider::GetParamString(QuestType::Reload, 3), "");
  EXPECT_TRUE(h.log().Contains("Неизвестный параметр квеста Reload: 3."));
}

// Tag contents such as color=#00ffc0 must keep their case, while quoted names between tags are
// raised. Cyrillic ё and accented é are raised too, so an ASCII-only conversion would fail;
// Chinese text passes through unchanged.
TEST(QuestText, UpperCaseLeavesMarkupAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"Попади в яблочко <color=#00ffc0>5</color> раз", "ПОПАДИ В ЯБЛОЧКО <color=#00ffc0>5</color> РАЗ"},
      {"Hit <color=#00ffc0>\"Tiger stripe\"</color>", "HIT <color=#00ffc0>\"TIGER STRIPE\"</color>"},
      {"击中靶心 <b>21</b> 次", "击中靶心 <b>21</b> 次"},
      {"ёлка éte", "ЁЛКА ÉTE"},
      {"a < b", "A < B"},  // no closing '>': all text
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UpperOutsideMarkup(in), out) << in;
}

// A tag is removed only when its '<' has a matching '>' later on. In "a <b>c</b> d <" both
// complete tags go and the last '<' stays, and a lone '>' is ordinary text.
TEST(QuestText, PoorTextStripsTagsAndKeepsAnUnclosedOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"HIT <color=#00ffc0>5</color> TIMES", "HIT 5 TIMES"},
      {"<b><i>x</i></b>", "x"},
      {"no tags", "no tags"},
      {"a <b>c</b> d <", "a c d <"},  // once looped for ever or threw
      {"x < y", "x < y"},
      {"x > y", "x > y"},
      {"<", "<"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(QuestView::SingleQuestView::PoorText(in), out) << in;
}

}  // namespace
}  // namespace tenring::test

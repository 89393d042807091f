/*
 * Answers text and language requests through the hooks when they are set, and otherwise from the
 * table here and the LANG variable. Each hook is tested separately, so the table can serve a
 * language named by the other hook.
 */
#include "shell/PolicyTexts.h"

#include <cstdlib>
#include <cstring>

namespace tenring {

namespace {

struct Entry {
  const char* key;
  const char* en;
  const char* ru;
  const char* zh;
};

constexpr Entry DEFAULTS[] = {
    {"agree", "I have read and accept the privacy policy",
     "Я прочитал(а) и принимаю политику конфиденциальности", "我已阅读并接受隐私政策"},
    {"button_ok", "OK", "ОК", "确定"},
    {"no_connection", "The privacy policy could not be loaded. Check the connection and try again.",
     "Не удалось загрузить политику конфиденциальности. Проверьте подключение и повторите попытку.",
     "无法加载隐私政策。请检查网络连接后重试。"},
    {"try_again", "Try again", "Повторить", "重试"},
};

}  // namespace

std::string PolicyTexts::CurrentLanguage() {
  if (currentLanguage) return currentLanguage();
  const char* lang = std::getenv("LANG");
  // Only the first two letters count: "ru_RU.UTF-8" gives RU, and an unset LANG gives EN.
  if (lang && std::strncmp(lang, "ru", 2) == 0) return "RU";
  if (lang && std::strncmp(lang, "zh", 2) == 0) return "ZH";
  return "EN";
}

std::string PolicyTexts::GetLocalText(const std::string& key) {
  if (getLocalText) return getLocalText(key);
  const std::string language = CurrentLanguage();
  // A language other than RU or ZH gets the English text; an unknown key comes back as itself.
  for (const Entry& e : DEFAULTS)
    if (key == e.key) return language == "RU" ? e.ru : language == "ZH" ? e.zh : e.en;
  return key;
}

}  // namespace tenring

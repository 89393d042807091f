/*
 * Holds two separate ways to show built-in translations: a component that swaps in its own Russian
 * text, and a fixed table searched by code. Both ask SystemLanguages for the language at the time
 * of the call.
 */
#include "localisation/LocalizeText.h"

#include "localisation/SystemLanguage.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace tenring {

std::string LocalizeText::WithLineBreaks(std::string text) {
  const std::string_view token = LINE_BREAK_TOKEN;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // For "a[enter]b" the token is found at 1, "a" and a line break are written, and from becomes 8,
  // where the tail "b" starts.
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
    out.append(text, from, at - from);
    out += '\n';
    from = at + token.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

void LocalizeText::OnCreate() {
  if (SystemLanguages::Current() != SystemLanguage::Russian) return;
  if (auto* text = GetComponent<tr::ui::Text>()) text->text = WithLineBreaks(text_ru);
}

// The header repeats the size 10: raising it without adding rows would leave null codes for
// GetString to compare with.
const LanguageController::Trans LanguageController::translations[10] = {
    {"quorv_failed",
     {"Не удалось загрузить видео. Проверьте соединение с интернетом", "未能加载视频。检查互联网连接"}},
    {"error", {"Ошибка", "错误"}},
    {"record_failed", {"Не удалось определить голос", "无法确定语音"}},
    {"save_image", {"Изображение сохранено", "图片已保存"}},
    {"video", {"Открыть новый элемент за просмотр рекламы?", "观看广告获得新物品"}},
    {"yes", {"Да", "是"}},
    {"saved", {"Сохранено", "保存"}},
    {"iplay", {"Я узнал свой психологический возраст!", "我发现了我的心理年龄！"}},
    {"inapp", {"в приложении", "在应用程序中"}},
    {"app_name", {"Название приложения на русском", "应用程序名称"}},
};

std::string LanguageController::GetString(const std::string& code) {
  for (const Trans& t : translations)
    if (code == t.code) return t.val[SystemLanguages::Current() == SystemLanguage::Russian ? 0 : 1];
  return code;
}

}  // namespace tenring

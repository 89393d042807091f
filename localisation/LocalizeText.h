#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tenring {

// A per-widget Russian text: on a Russian system it replaces the authored text of the text
// widget on its object when created, with every "[enter]" as a line break.
class LocalizeText : public tr::Component {
 public:
  static constexpr const char* LINE_BREAK_TOKEN = "[enter]";
  std::string text_ru;

  void Fields(tr::FieldVisitor& f) override { f("text_ru", text_ru); }
  void OnCreate() override;
  static std::string WithLineBreaks(std::string text);
};

// A small built-in table of Russian and Chinese texts by code.
class LanguageController {
 public:
  struct Trans {
    const char* code;
    const char* val[2];  // Russian, Chinese
  };
  static const Trans translations[10];

  // The Russian text on a Russian system, else the Chinese one; an unknown code as it is.
  static std::string GetString(const std::string& code);
};

}  // namespace tenring

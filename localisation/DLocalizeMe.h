#pragma once
#include <string>

#include "localisation/DTextSource.h"
#include "platform/core/Ref.h"

namespace tenring {

// Fills the text widget on its object with the text of `code` when it starts, from textSource
// or, when that is not set, from the shared text source.
class DLocalizeMe : public tr::Component {
 public:
  tr::Ref<DTextSource> textSource;
  std::string code;

  void Fields(tr::FieldVisitor& f) override {
    f("textSource", textSource);
    f("code", code);
  }
  std::string AuthoringError() const override;
  void OnStart() override { Apply(); }
  // Writes the text now (a language switch at run time calls it again).
  void Apply();
};

}  // namespace tenring

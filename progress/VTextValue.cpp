#include "progress/VTextValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/rx/Pair.h"

namespace tenring {

std::string VTextValue::Format(float v, FormatValue format) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0.f ? "Infinity" : "-Infinity";
  char buf[64];
  switch (format) {
    case FormatValue::i: {
      // Halves round away from zero; a value that rounds to zero shows no sign.
      const double r = std::round(static_cast<double>(v));
      std::snprintf(buf, sizeof buf, "%.0f", r == 0.0 ? 0.0 : r);
      return buf;
    }
    case FormatValue::f:
      std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
      return std::string(buf) == "-0.00" ? "0.00" : buf;
    case FormatValue::s: {
      // The shortest text that reads back as the same float, exponent in capitals.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      std::string out(buf, ec == std::errc() ? end : buf);
      for (char& c : out)
        if (c == 'e') c = 'E';
      return out;
    }
  }
  return {};
}

VTextValue* VTextValue::FindText(std::string_view nameText) {
  for (auto* t : VTextValue::Loaded()) {
    if (t->nameText != nameText) continue;
    t->Init();
    return t;
  }
  return nullptr;
}

void VTextValue::Init() {
  if (!inited) {
    inited = true;
    if (!text)
      if (auto* own = GetComponent<tr::ui::Text>()) text = own->SelfAs<tr::ui::Text>();
  }
  Bind();
}

void VTextValue::Bind() {
  if (bound) return;
  bound = true;
  if (!isOtherType) {
    value.Pairwise()
        .Subscribe([this](const tr::rx::Pair<float>& p) { Write(Format(p.current, format)); })
        .AddTo(dis);
  } else {
    valueString.Subscribe([this](const std::string& s) { Write(s); }).AddTo(dis);
  }
  // Pairs need two values: this one fills the text at once.
  value.ForceNotify();
}

void VTextValue::Write(const std::string& s) {
  if (auto* t = text.Get()) {
    if (t->text != s) {
      t->text = s;
      t->SetVerticesDirty();
    }
  }
}

void VTextValue::OnEnable() {
  Init();
}

// A text disabled once binds again when it comes back, so it never shows a stale value.
void VTextValue::OnDisable() {
  dis.Clear();
  bound = false;
}

}  // namespace tenring

#include "progress/PrefsSerializer.h"

#include "platform/core/Log.h"
#include "progress/DataSaveFormat.h"
#include "progress/PrefsUtility.h"

namespace tenring {

void PrefsSerializer::Save(std::string_view prefKey, const DataSave& serializableObject) {
  PrefsUtility::Set<std::string>(prefKey, DataSaveFormat::EncodeBase64(serializableObject));
}

std::optional<DataSave> PrefsSerializer::Load(std::string_view prefKey) {
  const std::string text = PrefsUtility::Get<std::string>(prefKey, "");
  if (text.empty()) return std::nullopt;
  auto decoded = DataSaveFormat::DecodeBase64(text);
  if (!decoded) {
    tr::LogError("The value of '" + std::string(prefKey) + "' cannot be read: " + decoded.Error().Describe());
    return std::nullopt;
  }
  return std::move(decoded).Value();
}

}  // namespace tenring

/*
 * Turns a progress record into stored text and back: Save encodes and writes it, Read decodes it
 * or says why it cannot, and Load reduces Read to a record or nothing.
 */
#include "progress/PrefsSerializer.h"

#include "platform/core/Log.h"
#include "progress/DataSaveFormat.h"
#include "progress/PrefsUtility.h"

namespace tenring {

void PrefsSerializer::Save(std::string_view prefKey, const DataSave& serializableObject) {
  PrefsUtility::Set<std::string>(prefKey, DataSaveFormat::EncodeBase64(serializableObject));
}

tr::SerialResult<DataSave> PrefsSerializer::Read(std::string_view prefKey) {
  const std::string text = PrefsUtility::Get<std::string>(prefKey, "");
  if (text.empty()) return tr::SerialError{0, "the text is empty"};
  return DataSaveFormat::DecodeBase64(text);
}

std::optional<DataSave> PrefsSerializer::Load(std::string_view prefKey) {
  // Tested before Read so that a first run, with no text yet, logs no error.
  if (PrefsUtility::Get<std::string>(prefKey, "").empty()) return std::nullopt;
  auto decoded = Read(prefKey);
  if (!decoded) {
    tr::LogError("The value of '" + std::string(prefKey) + "' cannot be read: " + decoded.Error().Describe());
    return std::nullopt;
  }
  return std::move(decoded).Value();
}

}  // namespace tenring

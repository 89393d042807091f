#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "platform/store/PrefsValue.h"

namespace tenring {

// The save file of --export-save and --import-save: what the player's store holds, as JSON. The
// top level is an object keyed by store key, sorted; each entry gives the key's kind and its
// value, and "data" gives its progress record decoded:
//
//   { "SoundEnabled": { "kind": "int", "value": 1 },
//     "Quest_0": { "kind": "string", "value": "1||4||0||100||12||False" },
//     "data": { "kind": "string",
//               "record": { "coin": 40, "version": 2, "itemLockList": [{ "nameObjId": "choose1",
//                           "isLock": true }], "partEquipLis": [{ "numEquipPart": [] }, ...],
//                           "camoEquipList": [0, 0, 0, 0, 0, 0, 0, 0] } } }
//
// The keys carried are those the game saves: the four settings, "PrivacyPolicyAccepted", "data",
// "QuestOccurance_" and "Quest_" followed by a number. A file written is the same for the same
// store, so export, import and export again give the same file.
class SaveTool {
 public:
  struct Entry {
    std::string key;
    tr::PrefsValue value;
  };

  // The file's text, or nullopt with error naming the key that cannot be written out (a record
  // that cannot be read, a value of another kind than the game stores there). Keys the file does
  // not carry are listed in leftOut.
  static std::optional<std::string> Export(const tr::PrefsStore& store, std::string& error,
                                           std::vector<std::string>& leftOut);
  // The writes a save file asks for, every one checked; nullopt with error "field: what was
  // expected, what was found" at the first fault.
  static std::optional<std::vector<Entry>> Parse(std::string_view text, std::string& error);
  // Makes the store hold the entries: writes each, and deletes the keys of the saved kinds that the
  // entries lack. Other keys stay as they are.
  static void Apply(const std::vector<Entry>& entries, tr::PrefsStore& store);

  // The two commands; each returns the exit status (0, 1 when another game has the data open, 2
  // for bad input) after one line on standard error when it fails.
  static int ExportCommand(const std::string& file, const std::string& dataDir);
  static int ImportCommand(const std::string& file, const std::string& dataDir);

  // The kind the game stores under key ("int" or "string"), or nullptr when the save file does
  // not carry the key.
  static const char* KindOf(std::string_view key);
};

}  // namespace tenring

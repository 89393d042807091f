/*
 * Turns the player's store into JSON text and back, for one export and one import command. Export
 * walks the store in key order, asks KindOf which keys are carried and of what kind, and decodes
 * the progress record into readable members. Import runs the other way: Parse checks the whole
 * text and builds a list of entries, and only then is the store opened, changed by Apply and
 * committed by Close. The reading helpers report trouble by throwing Fault, which Parse catches
 * and turns into one error line, so it does not reach the commands.
 */
#include "app/SaveTool.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/store/DataDirectory.h"
#include "progress/DataSaveFormat.h"
#include "progress/Setting.h"
#include "progress/VPreferences.h"

namespace tenring {
namespace {

using Json = nlohmann::ordered_json;

// Besides being the words written in the file, these are what KindOf returns. Parse compares the
// returned pointer with INT itself, so KindOf must hand back this constant and not another literal
// with the same text.
constexpr const char* INT = "int";
constexpr const char* STRING = "string";
// The consent flag has no owner in the game yet; the settings' keys are the preferences' own.
constexpr const char* INT_KEYS[] = {VPreferences::CAMERA_KEY, VPreferences::LIGHT_KEY,
                                    "PrivacyPolicyAccepted", VPreferences::SOUND_KEY,
                                    VPreferences::VIBRATION_KEY};

// "7" of "Quest_7": a decimal number without leading zeros, as the game writes them.
bool NumberedKey(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return false;
  const std::string_view digits = key.substr(prefix.size());
  // Nine digits at most keep the number within an int, 999999999 being the largest. "0" passes,
  // while "07" and an empty rest do not.
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return false;
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// A fault in the file being read: the field it is in, and what was wrong.
struct Fault {
  // A path that grows as the readers descend, such as data.record.camoEquipList[3].
  std::string field;
  std::string message;
};

// Words an error message uses for what was found. Texts, lists and objects are described rather
// than printed, which keeps the message to one short line; numbers reach the default and show
// their value.
std::string Found(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list of " + std::to_string(value.size());
    case Json::value_t::object:
      return "an object";
    default:
      return value.dump();
  }
}

int Int(const Json& value, const std::string& field) {
  // The parser keeps non-negative integers as unsigned and negative ones as signed, so each sort
  // has its own test: -5 passes the first, 7 the second, and 2147483648 passes neither. Reading a
  // huge unsigned value as signed could make it negative and seem to fit. 1.0 is a float and is
  // refused.
  const bool fits =
      (value.is_number_integer() && !value.is_number_unsigned() &&
       value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
       value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) ||
      (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max());
  if (!fits) throw Fault{field, "expected an integer from -2147483648 to 2147483647, found " + Found(value)};
  return static_cast<int>(value.get<std::int64_t>());
}

// Requires exactly the listed members: an extra one is reported first, then a missing one. Callers
// index the const value by these names afterwards, and the library leaves indexing a const object
// by a missing key undefined, so this call has to come before any such access.
const Json& Object(const Json& value, const std::string& field, std::initializer_list<const char*> members) {
  if (!value.is_object()) throw Fault{field, "expected an object, found " + Found(value)};
  for (const auto& [name, _] : value.items()) {
    bool known = false;
    for (const char* member : members) known = known || name == member;
    if (!known) throw Fault{field + "." + name, "unknown key"};
  }
  for (const char* member : members) {
    if (!value.contains(member)) throw Fault{field, "lacks \"" + std::string(member) + "\""};
  }
  return value;
}

// With `exactly` at 0 the list may hold up to `most` items, and may be empty. Otherwise the size
// must equal `exactly` and `most` is ignored, which is why callers then pass 0 for it.
const Json& List(const Json& value, const std::string& field, const char* of, std::size_t most,
                 std::size_t exactly = 0) {
  const bool right = value.is_array() && (exactly == 0 ? value.size() <= most : value.size() == exactly);
  if (!right) {
    const std::string count = exactly == 0 ? "at most " + std::to_string(most) : std::to_string(exactly);
    throw Fault{field, "expected a list of " + count + " " + of + ", found " +
                           (value.is_array() ? std::to_string(value.size()) : Found(value))};
  }
  return value;
}

std::vector<int> Ints(const Json& value, const std::string& field, std::size_t most,
                      std::size_t exactly = 0) {
  std::vector<int> ints;
  const Json& list = List(value, field, "integers", most, exactly);
  // The index goes into the path, so a bad fourth number is reported at [3].
  for (std::size_t i = 0; i < list.size(); ++i)
    ints.push_back(Int(list[i], field + "[" + std::to_string(i) + "]"));
  return ints;
}

// Members are read in a fixed order, so when several values are bad the one reported does not
// depend on how the file orders them. A fault leaves by exception, and no half-filled record is
// returned.
DataSave Record(const Json& value, const std::string& field) {
  Object(value, field, {"coin", "version", "itemLockList", "partEquipLis", "camoEquipList"});
  DataSave save;
  save.coin = Int(value["coin"], field + ".coin");
  save.version = Int(value["version"], field + ".version");
  const std::string locks = field + ".itemLockList";
  for (const Json& lock : List(value["itemLockList"], locks, "lock entries", DataSaveFormat::MAX_LOCKS)) {
    // Each pass either adds one lock or throws, so the number added so far is this entry's index.
    const std::string at = locks + "[" + std::to_string(save.itemLockList.size()) + "]";
    Object(lock, at, {"nameObjId", "isLock"});
    if (!lock["nameObjId"].is_string())
      throw Fault{at + ".nameObjId", "expected a string, found " + Found(lock["nameObjId"])};
    if (!lock["isLock"].is_boolean())
      throw Fault{at + ".isLock", "expected true or false, found " + Found(lock["isLock"])};
    save.itemLockList.emplace_back(lock["nameObjId"].get<std::string>(), lock["isLock"].get<bool>());
  }
  const std::string parts = field + ".partEquipLis";
  // There must be one set for each weapon, though the list of parts inside a set may be empty.
  for (const Json& set : List(value["partEquipLis"], parts, "part sets", 0, DataSaveFormat::WEAPONS)) {
    const std::string at = parts + "[" + std::to_string(save.partEquipLis.size()) + "]";
    Object(set, at, {"numEquipPart"});
    save.partEquipLis.emplace_back(
        Ints(set["numEquipPart"], at + ".numEquipPart", DataSaveFormat::MAX_FITTED_PARTS));
  }
  save.camoEquipList = Ints(value["camoEquipList"], field + ".camoEquipList", 0, DataSaveFormat::WEAPONS);
  // Whatever else the game's reader refuses (texts past its bound) is refused here too.
  if (const auto back = DataSaveFormat::Decode(DataSaveFormat::Encode(save)); !back) {
    throw Fault{field, "the game could not read this record back: " + back.Error().message};
  }
  return save;
}

// The inverse of Record. The member names must match those Record passes to Object, or an exported
// file would be refused on import. The ordered JSON type keeps the members in the order given
// here.
Json RecordJson(const DataSave& save) {
  Json locks = Json::array();
  for (const auto& lock : save.itemLockList)
    locks.push_back(Json{{"nameObjId", lock.nameObjId}, {"isLock", lock.isLock}});
  Json parts = Json::array();
  for (const auto& set : save.partEquipLis) parts.push_back(Json{{"numEquipPart", set.numEquipPart}});
  return Json{{"coin", save.coin},
              {"version", save.version},
              {"itemLockList", std::move(locks)},
              {"partEquipLis", std::move(parts)},
              {"camoEquipList", save.camoEquipList}};
}

// KindOf has no key of kind "float", so a float stored under a carried key makes Export stop with
// an error.
const char* KindName(const tr::PrefsValue& value) {
  return std::holds_alternative<std::int32_t>(value) ? INT
         : std::holds_alternative<float>(value)      ? "float"
                                                     : STRING;
}

// One line to standard error: how a save command reports what stopped it.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "tenring: error: %s\n", message.c_str());
  return status;
}

}  // namespace

const char* SaveTool::KindOf(std::string_view key) {
  for (const char* known : INT_KEYS) {
    if (key == known) return INT;
  }
  // The two quest prefixes cannot be confused, whichever is tried first: "QuestOccurance_3" has an
  // O where "Quest_" has its underscore.
  if (NumberedKey(key, "QuestOccurance_")) return INT;
  if (NumberedKey(key, "Quest_") || key == Setting::PREFS_KEY) return STRING;
  return nullptr;
}

std::optional<std::string> SaveTool::Export(const tr::PrefsStore& store, std::string& error,
                                            std::vector<std::string>& leftOut) {
  // Holds views and pointers into the store's values, not copies, so the store must not change
  // while the map is in use.
  const std::map<std::string_view, const tr::PrefsValue*> sorted = [&] {
    std::map<std::string_view, const tr::PrefsValue*> keys;
    for (const auto& [key, value] : store.Values()) keys.emplace(key, &value);
    return keys;
  }();
  Json file = Json::object();
  for (const auto& [key, value] : sorted) {
    const char* kind = KindOf(key);
    if (kind == nullptr) {
      leftOut.emplace_back(key);
      continue;
    }
    const std::string name(key);
    // Past this check a value of kind "string" really holds a string, which the std::get calls
    // below depend on.
    if (std::string_view(KindName(*value)) != kind) {
      error = name + ": stored as " + KindName(*value) + ", where the game stores " + kind;
      return std::nullopt;
    }
    if (key == Setting::PREFS_KEY) {
      const auto save = DataSaveFormat::DecodeBase64(std::get<std::string>(*value));
      if (!save) {
        error = name + ": the stored progress record cannot be read: " + save.Error().Describe();
        return std::nullopt;
      }
      file[name] = Json{{"kind", kind}, {"record", RecordJson(save.Value())}};
    } else if (const auto* number = std::get_if<std::int32_t>(value)) {
      file[name] = Json{{"kind", kind}, {"value", *number}};
    } else {
      file[name] = Json{{"kind", kind}, {"value", std::get<std::string>(*value)}};
    }
  }
  // Stored texts have not been checked as UTF-8 before this point, and dump throws when one is
  // not.
  try {
    return file.dump(2) + "\n";
  } catch (const Json::type_error& e) {
    error = std::string("a stored text is not UTF-8: ") + e.what();
    return std::nullopt;
  }
}

std::optional<std::vector<SaveTool::Entry>> SaveTool::Parse(std::string_view text, std::string& error) {
  Json file;
  try {
    file = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The library starts its messages with a tag like "[json.exception.parse_error.101] "; it is
    // cut off so that only the readable part is shown.
    std::string what = e.what();
    if (const auto end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
      what.erase(0, end + 2);
    error = "not JSON: " + what;
    return std::nullopt;
  }
  std::vector<Entry> entries;
  try {
    if (!file.is_object())
      throw Fault{"the file", "expected an object keyed by store key, found " + Found(file)};
    for (const auto& [key, entry] : file.items()) {
      const char* kind = KindOf(key);
      if (kind == nullptr) throw Fault{key, "unknown key: not one the game saves"};
      // The progress record is the one entry whose content sits under "record" instead of "value".
      const bool isRecord = key == Setting::PREFS_KEY;
      Object(entry, key, {"kind", isRecord ? "record" : "value"});
      // A kind that is not a string, such as 1, also compares unequal and is reported here.
      if (entry["kind"] != kind)
        throw Fault{key + ".kind", "expected \"" + std::string(kind) + "\", found " + entry["kind"].dump()};
      if (isRecord) {
        // The store gets the record in its encoded Base64 form, the same form Export decodes, and
        // not as JSON.
        entries.push_back({key, DataSaveFormat::EncodeBase64(Record(entry["record"], key + ".record"))});
      } else if (kind == INT) {
        entries.push_back({key, static_cast<std::int32_t>(Int(entry["value"], key + ".value"))});
      } else if (entry["value"].is_string()) {
        entries.push_back({key, entry["value"].get<std::string>()});
      } else {
        throw Fault{key + ".value", "expected a string, found " + Found(entry["value"])};
      }
    }
  } catch (const Fault& fault) {
    error = fault.field + ": " + fault.message;
    return std::nullopt;
  }
  return entries;
}

void SaveTool::Apply(const std::vector<Entry>& entries, tr::PrefsStore& store) {
  // With no entries, as from a file holding just {}, every carried key in the store counts as
  // stale and is deleted.
  std::set<std::string_view> written;
  for (const Entry& entry : entries) written.insert(entry.key);
  // The stale keys are copied out first, because deleting while walking the store's values could
  // invalidate the walk.
  std::vector<std::string> stale;
  for (const auto& [key, value] : store.Values()) {
    if (KindOf(key) != nullptr && !written.contains(key)) stale.push_back(key);
  }
  for (const std::string& key : stale) store.DeleteKey(key);
  // Entries must hold an int or a string, as those from Parse do; a float would make std::get
  // throw.
  for (const Entry& entry : entries) {
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
      store.SetInt(entry.key, *number);
    } else {
      store.SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
}

namespace {

// Opens the data directory's store for a save command; status 0 when open.
int OpenStore(tr::PrefsStore& store, const std::filesystem::path& file) {
  auto opened = store.Open(file);
  // Tested before `ok`, so that data held by another game gets status 1 and its own advice instead
  // of the general failure's 2.
  if (opened.inUse) {
    std::fprintf(stderr, "tenring: %s; close it first\n", opened.error.c_str());
    return 1;
  }
  // Warnings are printed but do not stop the command.
  for (const auto& warning : opened.warnings) std::fprintf(stderr, "tenring: %s\n", warning.c_str());
  if (!opened.ok) return Fail(2, opened.error);
  return 0;
}

}  // namespace

int SaveTool::ExportCommand(const std::string& file, const std::string& dataDir) {
  const auto path = tr::DataDirectory(dataDir) / tr::PrefsStore::FILE_NAME;
  // Reports a data folder without a store by its path, before any attempt to open it.
  if (!std::filesystem::exists(path)) return Fail(2, "no saved game: " + path.string() + " does not exist");
  tr::PrefsStore store;
  // OpenStore has already printed the reason, so the status is passed up without a second message.
  if (const int status = OpenStore(store, path)) return status;
  std::string error;
  std::vector<std::string> leftOut;
  const auto text = Export(store, error, leftOut);
  if (!text) return Fail(2, path.string() + ": " + error);
  // Opened only once the text is complete, since truncating earlier would lose an existing file
  // when the export fails.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *text;
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows in
  // the test below.
  out.close();
  if (!out) return Fail(2, file + ": cannot be written");
  // Left-out keys are only mentioned; the export still counts as a success.
  for (const auto& key : leftOut)
    std::fprintf(stderr, "tenring: left out '%s', which the save file does not carry\n", key.c_str());
  return 0;
}

int SaveTool::ImportCommand(const std::string& file, const std::string& dataDir) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(2, file + ": cannot be read");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const auto entries = Parse(text, error);
  if (!entries) return Fail(2, file + ": " + error);
  tr::PrefsStore store;
  if (const int status = OpenStore(store, tr::DataDirectory(dataDir) / tr::PrefsStore::FILE_NAME))
    return status;
  Apply(*entries, store);
  // One transaction: the store holds all of the file or, when the commit fails, none of it.
  if (!store.Close()) return Fail(1, "saving failed: " + store.LastWriteError());
  return 0;
}

}  // namespace tenring

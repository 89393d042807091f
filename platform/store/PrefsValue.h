#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tr {

// One stored value: a 32-bit signed integer, a 32-bit float or a string.
using PrefsValue = std::variant<std::int32_t, float, std::string>;

// Lets the maps below be searched with a std::string_view without building a std::string.
struct PrefsKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using PrefsMap = std::unordered_map<std::string, PrefsValue, PrefsKeyHash, std::equal_to<>>;

// Writes waiting for the disk, coalesced per key: a value to write, or nullopt to delete the row.
using PrefsBatch = std::unordered_map<std::string, std::optional<PrefsValue>, PrefsKeyHash, std::equal_to<>>;

// Adds the newer writes to the older ones; the newer write of a key wins.
inline void MergeNewerInto(PrefsBatch& older, PrefsBatch&& newer) {
  if (older.empty()) {
    older.swap(newer);
    return;
  }
  for (auto& [key, op] : newer) older.insert_or_assign(key, std::move(op));
  newer.clear();
}

// What opening a store did. The caller must look at it: when ok is false the store keeps values in
// memory only and nothing is persisted.
struct [[nodiscard]] PrefsOpenResult {
  bool ok = false;
  std::string error;                  // why the file could not be opened, when ok is false
  bool inUse = false;                 // another process has the store open: its data is not ours to touch
  std::vector<std::string> warnings;  // what was moved aside or skipped; the caller logs each line

  explicit operator bool() const { return ok; }
};

}  // namespace tr

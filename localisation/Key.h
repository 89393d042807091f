#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tenring {

// A compound text key: the element name first, then the values of the table's extra key
// attributes in column order.
struct Key {
  std::vector<std::string> _allKeys;

  Key() = default;
  Key(std::string key) : _allKeys{std::move(key)} {}                 // NOLINT: a text is a key
  Key(std::vector<std::string> keys) : _allKeys(std::move(keys)) {}  // NOLINT: so is a list
  operator const std::vector<std::string>&() const { return _allKeys; }

  // "[first], second, third"
  std::string ToString() const {
    if (_allKeys.empty()) return "[]";
    std::string out = "[" + _allKeys.front() + "]";
    for (std::size_t i = 1; i < _allKeys.size(); ++i) out += ", " + _allKeys[i];
    return out;
  }

  // Equal when both lists have the same strings in the same order (ordinal); the hash mixes
  // them as 19, then hash * 31 + the string's hash.
  struct EqualityComparer {
    bool operator()(const Key& a, const Key& b) const { return a._allKeys == b._allKeys; }
    std::size_t operator()(const Key& k) const {
      std::size_t hash = 19;
      for (const std::string& s : k._allKeys) hash = hash * 31 + std::hash<std::string>{}(s);
      return hash;
    }
  };
};

}  // namespace tenring

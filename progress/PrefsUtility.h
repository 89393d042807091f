#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/store/PrefsStore.h"

namespace tenring {

// Typed get and set of one persisted value of type bool, int, float or std::string; any other
// type does not compile. Booleans are stored as the integers 1 and 0 and read as true only for
// exactly 1.
class PrefsUtility {
  // False for every T, but only once T is known, so that the assertion fires where Get or Set is
  // called with the wrong type rather than here.
  template <class T>
  static constexpr bool UNSUPPORTED = !std::is_same_v<T, T>;

 public:
  enum class Type { BOOL, INT, FLOAT, STRING };

  // For a type known only at run time: throws std::invalid_argument, naming the type, for anything
  // but the four supported types.
  static void AssertType(const std::type_info& type);

  template <class T>
  static T Get(std::string_view key, const T& def) {
    auto& store = tr::PrefsStore::Main();
    if constexpr (std::is_same_v<T, bool>) {
      return store.GetInt(key, def ? 1 : 0) == 1;
    } else if constexpr (std::is_same_v<T, int>) {
      return store.GetInt(key, def);
    } else if constexpr (std::is_same_v<T, float>) {
      return store.GetFloat(key, def);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return store.GetString(key, def);
    } else {
      static_assert(UNSUPPORTED<T>, "PrefsUtility stores only bool, int, float and std::string values");
      return def;
    }
  }

  template <class T>
  static void Set(std::string_view key, const T& value) {
    auto& store = tr::PrefsStore::Main();
    if constexpr (std::is_same_v<T, bool>) {
      store.SetInt(key, value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, int>) {
      store.SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
      store.SetFloat(key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      store.SetString(key, value);
    } else {
      static_assert(UNSUPPORTED<T>, "PrefsUtility stores only bool, int, float and std::string values");
    }
  }
};

}  // namespace tenring

/*
 * Checks a type known only at run time against the four storable ones and throws for the rest.
 */
#include "progress/PrefsUtility.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tenring {

void PrefsUtility::AssertType(const std::type_info& type) {
  if (type == typeid(bool) || type == typeid(int) || type == typeid(float) || type == typeid(std::string))
    return;
  int status = 0;
  // The demangled name is allocated with malloc, so free releases it.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  throw std::invalid_argument(std::string(status == 0 && name ? name.get() : type.name()) +
                              " are NOT SUPPORTED.");
}

}  // namespace tenring

/*
 * Type descriptions for error texts, member lookup by name, and the length and equality of arrays
 * that may store fewer elements than they have.
 */
#include "platform/serial/NrbfObjects.h"

#include <algorithm>

namespace tr {

std::string NrbfType::Describe() const {
  switch (binary) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
      return NrbfBinaryTypeName(binary) + " " + NrbfPrimitiveTypeName(primitive);
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class:
      return NrbfBinaryTypeName(binary) + " " + className;
    default:
      return NrbfBinaryTypeName(binary);
  }
}

int NrbfClass::MemberIndex(std::string_view memberName) const {
  // A linear search in declaration order, so the first of two members with the same name wins.
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == memberName) return static_cast<int>(i);
  }
  return -1;
}

std::size_t NrbfArray::Length() const {
  // No dimensions give 0 rather than the empty product 1. Lengths {2, 3} give 6, and a negative
  // length counts as 0, which makes the whole product 0.
  std::size_t n = lengths.empty() ? 0 : 1;
  for (const std::int32_t length : lengths) n *= static_cast<std::size_t>(length < 0 ? 0 : length);
  return n;
}

bool NrbfArray::operator==(const NrbfArray& other) const {
  if (element != other.element || shape != other.shape || lengths != other.lengths) return false;
  // Runs to the longer stored part, so with equal lengths an array storing a trailing null equals
  // one that leaves it out.
  const std::size_t stored = std::max(elements.size(), other.elements.size());
  for (std::size_t i = 0; i < stored; ++i) {
    if (At(i) != other.At(i)) return false;
  }
  return true;
}

}  // namespace tr

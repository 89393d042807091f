#include "platform/serial/NrbfObjects.h"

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
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == memberName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tr

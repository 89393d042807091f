#pragma once
#include <bit>
#include <cstdint>

#include "platform/serial/NrbfTypes.h"

namespace tr {

// Index of an object (class instance, array or string) in an NrbfGraph. Not the id written in a
// stream: the writer numbers objects itself, the reader maps stream ids to these.
using NrbfObjectId = std::uint32_t;

// One member value or array element: null, a primitive (kept as its raw bits, so floats compare
// bit for bit and NaN equals itself), or a reference to an object of the same graph.
class NrbfValue {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, Reference };

  NrbfValue() = default;  // null

  static NrbfValue Null() { return {}; }
  static NrbfValue Ref(NrbfObjectId id) { return NrbfValue(Kind::Reference, NrbfPrimitiveType::None, id); }
  static NrbfValue Primitive(NrbfPrimitiveType type, std::uint64_t bits) {
    return NrbfValue(Kind::Primitive, type, bits);
  }
  static NrbfValue Boolean(bool v) { return Primitive(NrbfPrimitiveType::Boolean, v ? 1 : 0); }
  static NrbfValue Byte(std::uint8_t v) { return Primitive(NrbfPrimitiveType::Byte, v); }
  static NrbfValue SByte(std::int8_t v) {
    return Primitive(NrbfPrimitiveType::SByte, static_cast<std::uint8_t>(v));
  }
  // A UTF-16 code unit that is not a surrogate (what .NET's Char can carry through UTF-8).
  static NrbfValue Char(char16_t v) { return Primitive(NrbfPrimitiveType::Char, v); }
  static NrbfValue Int16(std::int16_t v) {
    return Primitive(NrbfPrimitiveType::Int16, static_cast<std::uint16_t>(v));
  }
  static NrbfValue UInt16(std::uint16_t v) { return Primitive(NrbfPrimitiveType::UInt16, v); }
  static NrbfValue Int32(std::int32_t v) {
    return Primitive(NrbfPrimitiveType::Int32, static_cast<std::uint32_t>(v));
  }
  static NrbfValue UInt32(std::uint32_t v) { return Primitive(NrbfPrimitiveType::UInt32, v); }
  static NrbfValue Int64(std::int64_t v) {
    return Primitive(NrbfPrimitiveType::Int64, static_cast<std::uint64_t>(v));
  }
  static NrbfValue UInt64(std::uint64_t v) { return Primitive(NrbfPrimitiveType::UInt64, v); }
  static NrbfValue Single(float v) {
    return Primitive(NrbfPrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
  }
  static NrbfValue Double(double v) {
    return Primitive(NrbfPrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
  }
  // Ticks of 100 ns, as .NET's TimeSpan.
  static NrbfValue TimeSpan(std::int64_t ticks) {
    return Primitive(NrbfPrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
  }
  // .NET's DateTime in its binary form: ticks in the low 62 bits, the kind in the top two.
  static NrbfValue DateTime(std::uint64_t raw) { return Primitive(NrbfPrimitiveType::DateTime, raw); }

  Kind GetKind() const { return kind; }
  bool IsNull() const { return kind == Kind::Null; }
  bool IsPrimitive() const { return kind == Kind::Primitive; }
  bool IsPrimitive(NrbfPrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  bool IsRef() const { return kind == Kind::Reference; }

  NrbfPrimitiveType Type() const { return type; }
  std::uint64_t Bits() const { return bits; }
  NrbfObjectId RefId() const { return static_cast<NrbfObjectId>(bits); }

  bool AsBool() const { return bits != 0; }
  std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
  std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
  float AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
  double AsDouble() const { return std::bit_cast<double>(bits); }

  bool operator==(const NrbfValue&) const = default;

 private:
  NrbfValue(Kind k, NrbfPrimitiveType t, std::uint64_t b) : kind(k), type(t), bits(b) {}

  Kind kind = Kind::Null;
  NrbfPrimitiveType type = NrbfPrimitiveType::None;
  std::uint64_t bits = 0;
};

}  // namespace tr

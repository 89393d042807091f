/*
 * Checks that NrbfReader refuses bad streams with an error that carries a byte offset and a
 * message. MalformedStreams builds small streams by hand, and one test reads them and compares
 * both parts of the error. Two more tests take a stored stream and cut it at each length or
 * overwrite its bytes one at a time; there the offset just has to stay within the input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/serial/NrbfReader.h"
#include "tests/platform/serial/NrbfBytes.h"

namespace tr {
namespace {

using test::NrbfBytes;

// A file that cannot be opened fails the test but still returns, with no bytes. Binary mode and
// istreambuf_iterator keep the bytes as stored, with no newline translation or skipped blanks.
std::vector<std::uint8_t> Fixture(const char* name) {
  std::ifstream file(std::string(TENRING_SERIAL_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Case {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::size_t offset;
  std::string fragment;
  NrbfLimits limits{};
};

// A system class "S" with one member of the given binary type (and additional info byte, if any).
NrbfBytes OneMemberClass(std::uint8_t binary, int info = -1) {
  // Header takes 17 bytes, so the class record starts at 17, its member's type byte is at 30 and
  // the info byte, if written, at 31. Cases below use these numbers as expected offsets. The
  // default info of -1 means no info byte, as it lies outside what a byte can hold.
  NrbfBytes s;
  s.Header().U8(4).I32(1).Str("S").I32(1).Str("m").U8(binary);
  if (info >= 0) s.U8(static_cast<std::uint8_t>(info));
  return s;
}

std::vector<Case> MalformedStreams() {
  std::vector<Case> cases;
  auto add = [&](std::string name, const NrbfBytes& s, std::size_t at, std::string fragment,
                 NrbfLimits limits = {}) {
    cases.push_back({std::move(name), s.bytes, at, std::move(fragment), limits});
  };
  std::size_t at = 0;

  add("empty input", NrbfBytes{}, 0, "stream ends while reading the stream header");
  add("no header", NrbfBytes{}.End(), 0, "does not start with a SerializedStreamHeader");
  add("format version 2.0", NrbfBytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0), 9, "format version 2.0");
  {
    NrbfBytes s;
    s.Header().String(1, "a");
    // Taken in a statement of its own: U8 changes s, and the order in which a call's arguments are
    // evaluated is not fixed.
    at = s.Size();
    add("second header", s.U8(0), at, "a second stream header");
  }
  {
    NrbfBytes s;
    s.Header();
    // The builder methods change the object they are called on, so the cases in this block work on
    // copies, NrbfBytes(s), and at stays 17, the first byte after the header.
    at = s.Size();
    add("unknown record type", NrbfBytes(s).U8(18), at, "unknown record type 18");
    add("remoting call", NrbfBytes(s).U8(21), at, "MethodCall records are not supported");
    add("members without types", NrbfBytes(s).U8(3).I32(1).Str("C").I32(0).I32(2), at,
        "ClassWithMembers records");
    add("reference outside any object", NrbfBytes(s).Ref(1), at, "MemberReference record outside");
    // Record byte and id take 5 bytes, so the length is at + 5 and the text begins at + 6.
    add("string longer than the stream", NrbfBytes(s).U8(6).I32(1).U8(100).U8('x'), at + 5,
        "claims 100 bytes, 1 left");
    // Lengths are stored 7 bits to a byte, low bits first, so these five bytes give 35 one bits.
    add("length over 31 bits", NrbfBytes(s).U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f), at + 5,
        "does not fit 31 bits");
    add("invalid UTF-8", NrbfBytes(s).U8(6).I32(1).U8(2).U8(0xc3).U8(0x28), at + 6, "not valid UTF-8");
    add("overlong UTF-8", NrbfBytes(s).U8(6).I32(1).U8(2).U8(0xc0).U8(0xaf), at + 6, "not valid UTF-8");
    add("object id 0", NrbfBytes(s).String(0, "a"), at + 1, "object id 0 is not allowed");
    add("member count past the stream", NrbfBytes(s).U8(4).I32(1).Str("C").I32(0x7fffffff), at + 7,
        "claims 2147483647 members");
    add("negative array length", NrbfBytes(s).U8(15).I32(1).I32(-1).U8(8), at + 5,
        "array length -1 is outside");
    add("huge array length", NrbfBytes(s).U8(16).I32(1).I32(2'000'000), at + 5,
        "array length 2000000 is outside");
    add("primitive array past the stream", NrbfBytes(s).U8(15).I32(1).I32(1000).U8(8).I32(7), at + 5,
        "array of 1000 Int32 values needs more than the 4 bytes left");
    add("null run overruns its array", NrbfBytes(s).U8(16).I32(1).I32(2).U8(13).U8(3).End(), at + 9,
        "a run of 3 nulls overruns the array's 2 remaining elements");
    add("null count 0", NrbfBytes(s).U8(16).I32(1).I32(2).U8(14).I32(0).End(), at + 10,
        "null count 0 is not positive");
    // The stream is 38 bytes long, and 38 * 128 = 4864. The refusal comes at the value after the
    // run, at + 14, because nulls in front of a value have to be stored while those at the end of
    // an array do not.
    add("nulls before a value, more than the stream pays for",
        NrbfBytes(s).U8(16).I32(1).I32(1'000'000).U8(14).I32(999'999).U8(8).U8(8).I32(1).End(), at + 14,
        "runs of nulls before later array elements come to more than 4864 (128 per byte of the stream)");
    add("ClassWithId before its class", NrbfBytes(s).U8(1).I32(1).I32(5), at + 5,
        "ClassWithId refers to the class of object 5, which has not appeared before it");
    add("unknown library", NrbfBytes(s).U8(5).I32(1).Str("C").I32(0).I32(7), at + 11,
        "library id 7 has no BinaryLibrary record before it");
    add("library defined twice", NrbfBytes(s).Library(2, "L").Library(2, "M"), at + 8,
        "library id 2 is defined twice");
    add("duplicate object id", NrbfBytes(s).String(1, "a").String(1, "b"), at + 8,
        "object id 1 is defined twice (first at byte 17)");
    add("bytes after MessageEnd", NrbfBytes(s).String(1, "a").End().U8(0), at + 8,
        "1 bytes follow the MessageEnd record");
    add("lower-bound array", NrbfBytes(s).U8(7).I32(1).U8(3), at + 5,
        "arrays with lower bounds are not supported");
    add("rank does not fit a single array", NrbfBytes(s).U8(7).I32(1).U8(0).I32(2), at + 6,
        "array rank 2 does not fit");
    // The first dimension is allowed by itself but the product of the two is not, so the error is
    // at the second one, after 1 + 4 + 1 + 4 + 4 bytes.
    add("rectangular array too large", NrbfBytes(s).U8(7).I32(1).U8(2).I32(2).I32(1'000'000).I32(2), at + 14,
        "array length 2000000 is outside");
    add("Char outside 16 bits", NrbfBytes(s).U8(15).I32(1).I32(1).U8(3).U8(0xf0).U8(0x9f).U8(0x98).U8(0x80),
        at + 10, "outside the 16-bit range of a Char");
    // The header counts as a record, so the fifth string is the sixth record; each string record
    // here takes 7 bytes.
    add("too many records",
        NrbfBytes(s).String(1, "a").String(2, "b").String(3, "c").String(4, "d").String(5, "e"), at + 4 * 7,
        "more than 5 records", NrbfLimits{.maxRecords = 5});
    add("too many class members", NrbfBytes(s).U8(4).I32(1).Str("C").I32(3).Str("a").Str("b").Str("c"),
        at + 7, "declares more than 2 class members", NrbfLimits{.maxMembers = 2});
    add("too many values", NrbfBytes(s).U8(16).I32(1).I32(11).U8(14).I32(11).End(), at, "more than 10 values",
        NrbfLimits{.maxValues = 10});
  }
  {
    NrbfBytes s;
    s.Header(5).String(1, "a").End();
    add("root never defined", s, 1, "the root object 5 is never defined");
  }
  {
    NrbfBytes s = OneMemberClass(1);
    at = s.Size();
    add("dangling reference", NrbfBytes(s).Ref(99).End(), at,
        "reference to object 99, which the stream never defines");
    // The array comes after the reference, so the mismatch can be known only once object 2 has
    // been read; the error still points to the reference.
    add("reference to the wrong kind", NrbfBytes(s).Ref(2).U8(15).I32(2).I32(0).U8(8).End(), at,
        "member 'm' of 'S' is declared String but holds an array of Primitive Int32");
    add("inline record of the wrong kind", NrbfBytes(s).U8(4).I32(2).Str("T").I32(0).End(), at,
        "member 'm' of 'S' is declared String but holds an object of class 'T'");
    add("primitive where a string belongs", NrbfBytes(s).U8(8).U8(8).I32(1).End(), at,
        "a primitive value in member 'm' of 'S', declared String");
    add("null run in a member list", NrbfBytes(s).U8(13).U8(2).End(), at,
        "a run of nulls in member 'm' of 'S'");
    add("end where a value belongs", NrbfBytes(s).End(), at,
        "a MessageEnd record where member 'm' of 'S' was expected");
  }
  {
    // A primitive member has no record around its value, so the next byte after this class is the
    // Boolean itself.
    NrbfBytes s = OneMemberClass(0, 1);
    at = s.Size();
    add("Boolean neither 0 nor 1", NrbfBytes(s).U8(2).End(), at, "Boolean byte 2 is neither 0 nor 1");
  }
  add("unknown binary type", OneMemberClass(9), 30, "member 'm' has unknown binary type 9");
  add("primitive type 4", OneMemberClass(0, 4), 31, "4 is not a primitive type");
  add("Decimal member", OneMemberClass(0, 5), 31, "Decimal values are not supported");
  {
    NrbfBytes s = OneMemberClass(2);
    // Cycles are reported at byte 17, the record of object 1, and not at the reference that closes
    // the loop.
    add("object referring to itself", NrbfBytes(s).Ref(1).End(), 17, "reference cycle");
    // Forward to a later record, which refers back: object 2 of class S, or an array of objects.
    add("two objects referring to each other", NrbfBytes(s).Ref(2).U8(1).I32(2).I32(1).Ref(1).End(), 17,
        "reference cycle");
    add("a cycle through an array", NrbfBytes(s).Ref(2).U8(16).I32(2).I32(1).Ref(1).End(), 17,
        "reference cycle");
  }
  {
    NrbfBytes s;
    s.Header().U8(4).I32(1).Str("S").I32(2).Str("a");
    at = s.Size();
    add("member named twice", s.Str("a").U8(1).U8(1), at, "class 'S' names member 'a' twice");
  }
  {
    // Objects nested inline in each other's members, deeper than the reader allows.
    NrbfBytes s;
    s.Header();
    for (int i = 1; i <= 70; ++i) {
      // Record 1 is the root and record 65 lies 64 levels below it, which is still allowed; record
      // 66 is the first one too deep. No MessageEnd is needed, as reading stops there.
      if (i == 66) at = s.Size();
      s.U8(4).I32(i).Str("N").I32(1).Str("n").U8(2);
    }
    add("records nested too deep", s, at, "records nested deeper than 64");
  }
  return cases;
}

TEST(NrbfMalformed, EachStreamIsRefusedWithWhatAndWhere) {
  for (const Case& c : MalformedStreams()) {
    const auto result = NrbfReader::Read(c.bytes, c.limits);
    ASSERT_FALSE(result.Ok()) << c.name;
    EXPECT_EQ(result.Error().offset, c.offset) << c.name << ": " << result.Error().Describe();
    EXPECT_NE(result.Error().message.find(c.fragment), std::string::npos)
        << c.name << ": " << result.Error().Describe();
  }
}

TEST(NrbfMalformed, EveryTruncationOfARealStreamIsRefused) {
  const auto stream = Fixture("datasave-dotnet.bin");
  // The whole stream has to read well first; otherwise the failures below would prove nothing
  // about the cuts.
  ASSERT_TRUE(NrbfReader::Read(stream).Ok());
  for (std::size_t cut = 0; cut < stream.size(); ++cut) {
    const std::span<const std::uint8_t> prefix(stream.data(), cut);
    const auto result = NrbfReader::Read(prefix);
    ASSERT_FALSE(result.Ok()) << "cut at " << cut;
    EXPECT_LE(result.Error().offset, cut) << "cut at " << cut << ": " << result.Error().Describe();
    EXPECT_FALSE(result.Error().message.empty());
  }
}

TEST(NrbfMalformed, EveryCorruptedByteOfARealStreamIsReadOrRefusedSafely) {
  // Not a check of particular messages: the sanitizers and the bounds are the point.
  const auto stream = Fixture("datasave-dotnet.bin");
  for (std::size_t i = 0; i < stream.size(); ++i) {
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7f}, std::uint8_t{0xff}}) {
      // A fresh copy keeps it to one changed byte at a time. The result may still be a readable
      // stream, so both outcomes pass and just the offset of an error is bounded.
      auto corrupt = stream;
      corrupt[i] = value;
      const auto result = NrbfReader::Read(corrupt);
      if (!result.Ok()) {
        EXPECT_LE(result.Error().offset, corrupt.size());
      }
    }
  }
}

}  // namespace
}  // namespace tr

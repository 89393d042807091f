/*
 * Checks the NRBF model, writer, reader and list helpers, mostly on well-formed data. Graphs are
 * built through NrbfGraph and NrbfListBuilder, written, and then read back and compared or matched
 * byte for byte with a stream laid out by hand in NrbfBytes; one hand-made stream goes straight to
 * the reader, for record forms the writer does not use. Objects refer to one another by id through
 * NrbfValue::Ref, so the graphs here add strings, arrays and objects before whatever refers to
 * them, and set the root last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/serial/NrbfList.h"
#include "platform/serial/NrbfListBuilder.h"
#include "platform/serial/NrbfReader.h"
#include "platform/serial/NrbfWriter.h"
#include "tests/platform/serial/NrbfBytes.h"

namespace tr {
namespace {

using test::NrbfBytes;

// A failed read is recorded and gives an empty graph rather than stopping the test, so callers
// check the root pointer before using it.
NrbfGraph ReadOk(const std::vector<std::uint8_t>& bytes) {
  auto graph = NrbfReader::Read(bytes);
  EXPECT_TRUE(graph.Ok()) << (graph.Ok() ? "" : graph.Error().Describe());
  return graph.Ok() ? std::move(graph.Value()) : NrbfGraph{};
}

// A graph that uses every kind of value the model has.
NrbfGraph EveryKindOfValue() {
  NrbfGraph g;
  NrbfListBuilder lists(g);
  const std::string lib = "Other, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
  const auto leaf = g.AddClass(
      {"Leaf",
       lib,
       {{"name", NrbfType::String()}, {"weight", NrbfType::Primitive(NrbfPrimitiveType::Double)}}});
  const auto shared = g.AddString("shared \xe4\xb8\xad");
  const auto leafA = g.AddObject({leaf, {NrbfValue::Ref(shared), NrbfValue::Double(-0.0)}});
  // A NaN is not equal to itself under ==, yet the graph read back has to count as the same, so
  // comparing doubles with plain == would fail here.
  const auto leafB = g.AddObject({leaf, {NrbfValue::Ref(shared), NrbfValue::Double(std::nan(""))}});

  // Many of these are ends of a type's range, where a wrong width or sign would show. The null and
  // the references make the array mixed, which its element type Object allows.
  const NrbfValue everyPrimitive[] = {
      NrbfValue::Boolean(true),
      NrbfValue::Byte(255),
      NrbfValue::SByte(-128),
      NrbfValue::Char(u'\u00e9'),
      NrbfValue::Char(u'\uffee'),
      NrbfValue::Int16(-32768),
      NrbfValue::UInt16(65535),
      NrbfValue::Int32(std::numeric_limits<std::int32_t>::min()),
      NrbfValue::UInt32(4000000000u),
      NrbfValue::Int64(std::numeric_limits<std::int64_t>::min()),
      NrbfValue::UInt64(~0ull),
      NrbfValue::Single(1.5f),
      NrbfValue::Double(1e300),
      NrbfValue::TimeSpan(-1),
      NrbfValue::DateTime(0x4000000000000001ull),
      NrbfValue::Null(),
      NrbfValue::Ref(shared),
      NrbfValue::Ref(leafA),
  };
  const auto objects = g.AddArray({NrbfType::Object(),
                                   NrbfArrayShape::Single,
                                   {18},
                                   NrbfValues(std::begin(everyPrimitive), std::end(everyPrimitive))});
  // Slots 0 and 3 to 304 stay null, so the array has a single null and a run of 302, more than a
  // one-byte count can hold. The empty string in slot 2 is a value and must not come back as null.
  NrbfValues strings(305, NrbfValue::Null());
  strings[1] = NrbfValue::Ref(shared);
  strings[2] = NrbfValue::Ref(g.AddString(""));
  const auto stringArray = g.AddArray({NrbfType::String(), NrbfArrayShape::Single, {305}, strings});
  const auto grid = g.AddArray({NrbfType::Primitive(NrbfPrimitiveType::Int16),
                                NrbfArrayShape::Rectangular,
                                {2, 3},
                                {NrbfValue::Int16(1), NrbfValue::Int16(2), NrbfValue::Int16(3),
                                 NrbfValue::Int16(4), NrbfValue::Int16(5), NrbfValue::Int16(6)}});
  const auto chars =
      g.AddArray({NrbfType::Primitive(NrbfPrimitiveType::Char),
                  NrbfArrayShape::Single,
                  {3},
                  {NrbfValue::Char(u'a'), NrbfValue::Char(u'\u044f'), NrbfValue::Char(u'\u4e2d')}});
  const auto leaves = g.AddArray({NrbfType::Class("Leaf", lib),
                                  NrbfArrayShape::Single,
                                  {3},
                                  {NrbfValue::Ref(leafA), NrbfValue::Null(), NrbfValue::Ref(leafB)}});
  const auto jagged = g.AddArray({NrbfType::PrimitiveArray(NrbfPrimitiveType::Int16),
                                  NrbfArrayShape::Jagged,
                                  {2},
                                  {NrbfValue::Ref(grid), NrbfValue::Null()}});
  const auto ints = lists.AddPrimitiveList(NrbfPrimitiveType::Int32,
                                           std::vector{NrbfValue::Int32(4), NrbfValue::Int32(-4)});
  const auto leafList = lists.AddClassList("Leaf", lib, std::vector{NrbfValue::Ref(leafB)});

  // The member order fixes the value order in the object below. Another test relies on it: index 9
  // is text and index 10 is flag. The member nothing is declared as a Leaf but holds null, and
  // grid is declared as plain Object though it holds an array.
  const auto root = g.AddClass({"Root",
                                "Main",
                                {{"objects", NrbfType::ObjectArray()},
                                 {"strings", NrbfType::StringArray()},
                                 {"grid", NrbfType::Object()},
                                 {"chars", NrbfType::PrimitiveArray(NrbfPrimitiveType::Char)},
                                 {"leaves", NrbfType::Class("Leaf[]", lib)},
                                 {"jagged", NrbfType::Object()},
                                 {"ints", NrbfList::PrimitiveListType(NrbfPrimitiveType::Int32)},
                                 {"leafList", NrbfList::ClassListType("Leaf", lib)},
                                 {"nothing", NrbfType::Class("Leaf", lib)},
                                 {"text", NrbfType::String()},
                                 {"flag", NrbfType::Primitive(NrbfPrimitiveType::Boolean)}}});
  g.SetRoot(g.AddObject(
      {root,
       {NrbfValue::Ref(objects), NrbfValue::Ref(stringArray), NrbfValue::Ref(grid), NrbfValue::Ref(chars),
        NrbfValue::Ref(leaves), NrbfValue::Ref(jagged), NrbfValue::Ref(ints), NrbfValue::Ref(leafList),
        NrbfValue::Null(), NrbfValue::Ref(shared), NrbfValue::Boolean(false)}}));
  return g;
}

TEST(Nrbf, GraphOfEveryValueKindSurvivesWriteAndRead) {
  const NrbfGraph original = EveryKindOfValue();
  const auto bytes = NrbfWriter::Write(original);
  const NrbfGraph back = ReadOk(bytes);
  EXPECT_TRUE(NrbfGraph::Same(original, back));
  // Written again, the graph comes out byte for byte the same.
  EXPECT_EQ(NrbfWriter::Write(back), bytes);
  // Sharing is kept: both leaves name the one shared string object.
  const auto* root = back.AsClassObject(back.Root());
  ASSERT_NE(root, nullptr);
  const auto* leaves = back.AsArray(back.Member(*root, "leaves")->RefId());
  ASSERT_NE(leaves, nullptr);
  const auto* a = back.AsClassObject(leaves->elements[0].RefId());
  const auto* b = back.AsClassObject(leaves->elements[2].RefId());
  // Compares references, not text, so two separate strings with the same content would fail. The
  // leaves are elements 0 and 2, because element 1 is null.
  EXPECT_EQ(a->values[0], b->values[0]);
  EXPECT_EQ(back.Member(*root, "text")->RefId(), a->values[0].RefId());
}

// EveryKindOfValue builds the same content on each call, so each altered copy differs from the
// original in just the one place changed here.
TEST(Nrbf, SameTellsDifferentGraphsApart) {
  const NrbfGraph original = EveryKindOfValue();
  NrbfGraph changed = EveryKindOfValue();
  auto& root = std::get<NrbfClassObject>(changed.Object(changed.Root()).body);
  root.values[10] = NrbfValue::Boolean(true);
  EXPECT_FALSE(NrbfGraph::Same(original, changed));

  // Equal content but no longer shared is a different graph.
  NrbfGraph unshared = EveryKindOfValue();
  auto& unsharedRoot = std::get<NrbfClassObject>(unshared.Object(unshared.Root()).body);
  unsharedRoot.values[9] = NrbfValue::Ref(unshared.AddString("shared \xe4\xb8\xad"));
  EXPECT_FALSE(NrbfGraph::Same(original, unshared));
}

// 307 strings: "a" at 1, 5 and 6, the rest null.
NrbfGraph SparseStrings() {
  NrbfGraph g;
  const auto a = g.AddString("a");
  NrbfValues items(307, NrbfValue::Null());
  items[1] = NrbfValue::Ref(a);
  items[5] = NrbfValue::Ref(a);
  items[6] = NrbfValue::Ref(a);
  g.SetRoot(g.AddArray({NrbfType::String(), NrbfArrayShape::Single, {307}, items}));
  return g;
}

TEST(Nrbf, WritesStringsInlineOnceAndMergesNullRuns) {
  const NrbfGraph g = SparseStrings();

  // The runs of nulls are 1 (index 0), 3 (indexes 2 to 4) and 300 (7 to 306); with the three uses
  // of the string that makes 307. The array, as root, has id 1 and the string id 2.
  NrbfBytes expected;
  expected.Header().U8(17).I32(1).I32(307);
  expected.U8(10);          // one null
  expected.String(2, "a");  // first use: the string itself
  expected.U8(13).U8(3);    // three nulls
  expected.Ref(2);          // later uses: references
  expected.Ref(2);
  expected.U8(14).I32(300);  // a run of 256 or more
  expected.End();
  EXPECT_EQ(NrbfWriter::Write(g), expected.bytes);
}

// A list's spare capacity is a run of nulls at the end of its array: read, it is not stored, yet
// the array reads, compares and writes as the one written.
TEST(Nrbf, StoresNoNullsAtTheEndOfAnArray) {
  const NrbfGraph g = SparseStrings();

  const auto bytes = NrbfWriter::Write(g);
  const NrbfGraph back = ReadOk(bytes);
  const NrbfArray* array = back.AsArray(back.Root());
  ASSERT_NE(array, nullptr);
  // Index 6 holds the last string, so 7 elements are stored. Length still gives 307, and At gives
  // null for a slot that is not stored, so use these two rather than elements when the whole array
  // is meant.
  EXPECT_EQ(array->elements.size(), 7u);
  EXPECT_EQ(array->Length(), 307u);
  EXPECT_TRUE(array->At(0).IsNull());
  EXPECT_TRUE(array->At(6).IsRef());
  EXPECT_TRUE(array->At(306).IsNull());
  EXPECT_TRUE(NrbfGraph::Same(g, back));
  const NrbfArray& full = std::get<NrbfArray>(g.Object(g.Root()).body);
  NrbfArray trimmed = full;
  // Cutting after index 6 drops nothing but nulls and leaves the arrays equal; cutting to 1 also
  // drops the strings at 1, 5 and 6.
  trimmed.elements.resize(7);
  EXPECT_EQ(trimmed, full);
  trimmed.elements.resize(1);
  EXPECT_NE(trimmed, full);
  EXPECT_EQ(NrbfWriter::Write(back), bytes);
}

// .NET numbers objects with a counter that also moves on when it looks up an object it already
// numbered: the second use of "x" (not right after the first) burns id 4, so "y" gets 5.
TEST(Nrbf, NumbersObjectsAsDotNetDoes) {
  NrbfGraph g;
  const auto x = g.AddString("x");
  const auto y = g.AddString("y");
  const auto cls = g.AddClass({"S",
                               {},
                               {{"a", NrbfType::String()},
                                {"b", NrbfType::String()},
                                {"c", NrbfType::String()},
                                {"d", NrbfType::String()}}});
  g.SetRoot(g.AddObject({cls, {NrbfValue::Ref(x), NrbfValue::Ref(x), NrbfValue::Ref(y), NrbfValue::Ref(x)}}));
  const auto bytes = NrbfWriter::Write(g);
  NrbfBytes expected;
  // The four bytes of 1 are the member types, String for each; the values then follow in member
  // order.
  expected.Header().U8(4).I32(1).Str("S").I32(4).Str("a").Str("b").Str("c").Str("d").U8(1).U8(1).U8(1).U8(1);
  expected.String(2, "x").Ref(2).String(3, "y").Ref(2).End();
  EXPECT_EQ(bytes, expected.bytes);
}

// One class record per class name, as .NET keys them: an equal class reuses it, a different class
// of the same name writes its own record each time.
TEST(Nrbf, ReusesAClassRecordOnlyForAnEqualClass) {
  NrbfGraph g;
  const auto m = g.AddClass({"S", {}, {{"m", NrbfType::Primitive(NrbfPrimitiveType::Int32)}}});
  const auto n = g.AddClass({"S", {}, {{"n", NrbfType::Primitive(NrbfPrimitiveType::Int32)}}});
  const auto sameAsM = g.AddClass({"S", {}, {{"m", NrbfType::Primitive(NrbfPrimitiveType::Int32)}}});
  // The classes m and sameAsM are added separately with equal content, so the third object tests
  // that classes are matched by content and not by index. The final n tests that its own earlier
  // record is not reused, as the name S already belongs to m.
  const std::uint32_t classes[] = {m, n, sameAsM, m, n};
  NrbfValues refs;
  for (int i = 0; i < 5; ++i)
    refs.push_back(NrbfValue::Ref(g.AddObject({classes[i], {NrbfValue::Int32(10 * (i + 1))}})));
  std::vector<tr::NrbfMember> members;
  for (const char* name : {"a", "b", "c", "d", "e"}) members.push_back({name, NrbfType::Object()});
  g.SetRoot(g.AddObject({g.AddClass({"R", {}, members}), refs}));

  NrbfBytes expected;
  expected.Header().U8(4).I32(1).Str("R").I32(5).Str("a").Str("b").Str("c").Str("d").Str("e");
  expected.U8(2).U8(2).U8(2).U8(2).U8(2).Ref(2).Ref(3).Ref(4).Ref(5).Ref(6);
  expected.U8(4).I32(2).Str("S").I32(1).Str("m").U8(0).U8(8).I32(10);
  expected.U8(4).I32(3).Str("S").I32(1).Str("n").U8(0).U8(8).I32(20);
  // Record type 1 names an earlier object instead of repeating its class: objects 4 and 5 both
  // take the class of object 2.
  expected.U8(1).I32(4).I32(2).I32(30);
  expected.U8(1).I32(5).I32(2).I32(40);
  expected.U8(4).I32(6).Str("S").I32(1).Str("n").U8(0).U8(8).I32(50);
  expected.End();
  EXPECT_EQ(NrbfWriter::Write(g), expected.bytes);
}

// What .NET writes but our writer does not: a value type's record inline in its parent's member
// list, preceded by the BinaryLibrary it needs; ObjectNullMultiple256; a reference to a string
// that only comes later; a BinaryArray of primitives.
TEST(Nrbf, ReadsInlineRecordsLibrariesInMemberListsAndForwardReferences) {
  NrbfBytes s;
  s.Header().Library(2, "Main");
  s.U8(5).I32(1).Str("Outer").I32(3).Str("inner").Str("later").Str("nums");
  // The three type bytes come first, then the details they call for: class name and library for
  // inner, nothing for later, Int32 for nums. The last number is the library of Outer itself.
  s.U8(4).U8(1).U8(7).Str("Inner").I32(2).U8(8).I32(2);
  s.Library(3, "Third");  // inside Outer's member list, just before the record that needs it
  // The member was declared with Inner from library 2, but this record names library 3, and the
  // class read back takes the record's.
  s.U8(5).I32(-5).Str("Inner").I32(1).Str("v").U8(0).U8(8).I32(3).I32(42);
  s.Ref(7);  // "later": a string defined further on, inside another array
  s.Ref(8);
  // The four elements are the string, two nulls in one run and a single null. Nothing refers to
  // array 9; it is there to define string 7 after its first use.
  s.U8(16).I32(9).I32(4).String(7, "late").U8(13).U8(2).U8(10);
  // Shape 0, rank 1, length 2, then the element type Int32 and the two values, with no record
  // bytes between them.
  s.U8(7).I32(8).U8(0).I32(1).I32(2).U8(0).U8(8).I32(-1).I32(1);
  s.End();

  const NrbfGraph g = ReadOk(s.bytes);
  const auto* outer = g.AsClassObject(g.Root());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(g.ClassOf(*outer).library, "Main");
  const auto* inner = g.AsClassObject(g.Member(*outer, "inner")->RefId());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(g.ClassOf(*inner).library, "Third");
  EXPECT_EQ(inner->values[0].AsInt32(), 42);
  EXPECT_EQ(g.AsString(g.Member(*outer, "later")->RefId())->text, "late");
  const auto* nums = g.AsArray(g.Member(*outer, "nums")->RefId());
  ASSERT_NE(nums, nullptr);
  EXPECT_EQ(nums->elements, (NrbfValues{NrbfValue::Int32(-1), NrbfValue::Int32(1)}));
}

TEST(Nrbf, ListItemsChecksTheListItIsGiven) {
  NrbfGraph g;
  NrbfListBuilder lists(g);
  const auto ints =
      lists.AddPrimitiveList(NrbfPrimitiveType::Int32, std::vector{NrbfValue::Int32(1), NrbfValue::Int32(2)});
  const auto empty1 = lists.AddPrimitiveList(NrbfPrimitiveType::Int32, {});
  const auto empty2 = lists.AddPrimitiveList(NrbfPrimitiveType::Int32, {});
  // Empty lists share their empty array, as .NET's do.
  EXPECT_EQ(g.AsClassObject(empty1)->values[0], g.AsClassObject(empty2)->values[0]);

  const auto items = NrbfList::PrimitiveItems(g, NrbfValue::Ref(ints), NrbfPrimitiveType::Int32, "ints");
  ASSERT_TRUE(items.Ok());
  EXPECT_EQ(items.Value().size(), 2u);
  // A null list reads as an empty one, not as an error.
  EXPECT_TRUE(
      NrbfList::PrimitiveItems(g, NrbfValue::Null(), NrbfPrimitiveType::Int32, "ints").Value().empty());

  const auto wrongType = NrbfList::PrimitiveItems(g, NrbfValue::Ref(ints), NrbfPrimitiveType::Int64, "ints");
  ASSERT_FALSE(wrongType.Ok());
  EXPECT_NE(wrongType.Error().message.find("should be a List`1 of System.Int64"), std::string::npos);

  // In a list object values[0] is the item array and values[1] the size. This edit spoils the
  // list, so it comes after the checks that need it whole.
  auto& list = std::get<NrbfClassObject>(g.Object(ints).body);
  list.values[1] = NrbfValue::Int32(3);  // _size past the capacity
  const auto overSize = NrbfList::PrimitiveItems(g, NrbfValue::Ref(ints), NrbfPrimitiveType::Int32, "ints");
  ASSERT_FALSE(overSize.Ok());
  EXPECT_NE(overSize.Error().message.find("_size 3 outside its capacity of 2"), std::string::npos);
}

}  // namespace
}  // namespace tr

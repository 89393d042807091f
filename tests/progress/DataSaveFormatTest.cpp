/*
 * Checks that save records are written and read in the binary format of .NET's BinaryFormatter. A
 * stored sample from .NET fixes the expected bytes, round trips cover unusual records, and the
 * direct encoder and decoder are compared with the generic path through an object graph. The
 * refusal tests build a valid graph, change it, write it out and decode it, so the stream itself
 * stays well formed and only its meaning is wrong.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/serial/NrbfList.h"
#include "platform/serial/NrbfReader.h"
#include "platform/serial/NrbfWriter.h"
#include "progress/DataSaveDirect.h"
#include "progress/DataSaveFormat.h"
#include "tests/support/ProgressRecord.h"

namespace tenring {
namespace {

using tr::NrbfClassObject;
using tr::NrbfGraph;
using tr::NrbfValue;

std::vector<std::uint8_t> Fixture(const char* name) {
  std::ifstream file(std::string(TENRING_SERIAL_TEST_DATA) + "/" + name, std::ios::binary);
  // A missing file marks the test as failed but does not stop it; the caller then gets an empty
  // vector.
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The record that datasave-dotnet.bin holds: .NET's BinaryFormatter wrote it from [Serializable]
// C# classes DataSave, DataSave.ItemLock and DataSave.PartSet in an assembly named Tenring,
// with lists built from arrays (capacity = count) and the two empty part lists made with
// new List<int>(), so that they share .NET's static empty array. "range1" is one interned
// literal used twice, so .NET writes it once and refers to it.
DataSave DotNetSample() {
  DataSave save;
  save.coin = 1234;
  save.version = 2;
  // The last identifier is five bytes of UTF-8 for two non-ASCII characters, so the sample also
  // covers text beyond ASCII.
  save.itemLockList = {{"choose1", true},
                       {"range1", true},
                       {"0part2", false},
                       {"range1", false},
                       {"\xc3\xa9\xe4\xb8\xad", true}};
  save.partEquipLis = {DataSave::PartSet({5, -1}), DataSave::PartSet(), DataSave::PartSet()};
  save.camoEquipList = {0, 3, 0, 0, 0, 0, 0, 7};
  return save;
}

TEST(DataSaveFormat, ReadsWhatDotNetWrote) {
  const auto decoded = DataSaveFormat::Decode(Fixture("datasave-dotnet.bin"));
  ASSERT_TRUE(decoded.Ok()) << decoded.Error().Describe();
  EXPECT_EQ(decoded.Value(), DotNetSample());
}

TEST(DataSaveFormat, WritesWhatDotNetWritesByteForByte) {
  const auto ours = DataSaveFormat::Encode(DotNetSample());
  const auto theirs = Fixture("datasave-dotnet.bin");
  // Equal sizes are required first, so the loop can index both buffers with i.
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t i = 0; i < ours.size(); ++i)
    ASSERT_EQ(ours[i], theirs[i]) << "first difference at byte " << i;
}

// Records at the edges of what the format carries: empty, extreme values, long and non-ASCII
// identifiers, thousands of shared identifiers, lists of other lengths than one per weapon.
std::vector<DataSave> SampleRecords() {
  DataSave empty;
  DataSave extremes;
  extremes.coin = std::numeric_limits<int>::min();
  extremes.version = std::numeric_limits<int>::max();
  // Covers an empty identifier, a 300-character one, whose length no longer fits in a single byte,
  // and a non-ASCII one.
  extremes.itemLockList = {{"", false}, {std::string(300, 'x'), true}, {"\xd1\x8f", false}};
  extremes.partEquipLis = {
      DataSave::PartSet({std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()})};
  DataSave many;
  // Only seven distinct names, camo0 to camo6, spread over 5000 entries, so nearly all of them
  // repeat an earlier string.
  for (int i = 0; i < 5000; ++i) many.itemLockList.emplace_back("camo" + std::to_string(i % 7), i % 2 == 0);
  many.partEquipLis.assign(8, DataSave::PartSet());
  many.camoEquipList.assign(8, 0);
  DataSave uneven = test::RealisticProgress();
  // Three part sets, one of them with 40 parts, and five camo entries: the lists need not match
  // each other in length.
  uneven.partEquipLis.resize(3);
  uneven.partEquipLis[1].numEquipPart.assign(40, 7);
  uneven.camoEquipList.assign(5, -2);
  return {empty, extremes, many, uneven, test::RealisticProgress(), DotNetSample()};
}

TEST(DataSaveFormat, RecordsSurviveEncodeAndDecode) {
  for (const DataSave& save : SampleRecords()) {
    const auto back = DataSaveFormat::Decode(DataSaveFormat::Encode(save));
    ASSERT_TRUE(back.Ok()) << back.Error().Describe();
    EXPECT_EQ(back.Value(), save);
    // The Base64 route is checked on the same record, so both forms must carry the same content.
    const std::string text = DataSaveFormat::EncodeBase64(save);
    const auto fromText = DataSaveFormat::DecodeBase64(text);
    ASSERT_TRUE(fromText.Ok()) << fromText.Error().Describe();
    EXPECT_EQ(fromText.Value(), save);
  }
}

// The direct path must write exactly what the generic writer makes of the graph, and read back
// what the generic reader reads; it leaves non-ASCII identifiers to the generic reader.
TEST(DataSaveFormat, TheDirectPathWritesAndReadsWhatTheGenericPathDoes) {
  const auto records = SampleRecords();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto bytes = DataSaveDirect::Encode(records[i]);
    // Byte equality lets either encoder stand in for the other. The same bytes then feed both
    // decoders below.
    EXPECT_EQ(bytes, tr::NrbfWriter::Write(DataSaveFormat::ToGraph(records[i]))) << "record " << i;
    const auto generic = tr::NrbfReader::Read(bytes);
    ASSERT_TRUE(generic.Ok()) << "record " << i;
    const auto fromGraph = DataSaveFormat::FromGraph(generic.Value());
    ASSERT_TRUE(fromGraph.Ok()) << "record " << i;
    DataSave direct;
    const bool ascii = std::all_of(
        records[i].itemLockList.begin(), records[i].itemLockList.end(), [](const DataSave::ItemLock& l) {
          // The cast matters where char is signed: byte C3 would be negative there and pass as
          // less than 0x80.
          return std::all_of(l.nameObjId.begin(), l.nameObjId.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        });
    // Decode must return false for records with non-ASCII identifiers, such as the extremes and
    // the .NET sample. Its output is compared only when it returns true.
    EXPECT_EQ(DataSaveDirect::Decode(bytes, direct), ascii) << "record " << i;
    if (ascii) {
      EXPECT_EQ(direct, fromGraph.Value()) << "record " << i;
    }
  }
}

TEST(DataSaveFormat, WritesEqualIdentifiersOnce) {
  DataSave save;
  for (int i = 0; i < 100; ++i) save.itemLockList.emplace_back("camo1", i % 2 == 0);
  const auto bytes = DataSaveFormat::Encode(save);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The first and last hit must be at the same position, so the other 99 entries refer back to one
  // stored string.
  EXPECT_EQ(text.find("camo1"), text.rfind("camo1"));
}

TEST(DataSaveFormat, BadBase64IsReportedAsSuch) {
  // The final asterisk is outside the Base64 alphabet, so decoding stops before the binary format
  // is looked at.
  const auto result = DataSaveFormat::DecodeBase64("AAEAAAD/////AQAAAAAAAAAL*");
  ASSERT_FALSE(result.Ok());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(result.Error().message.rfind("Base64: ", 0), 0u) << result.Error().message;
}

// A graph of the sample with one thing changed, written and read back.
struct Tweak {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; everything they change
  // is reached through the graph.
  void (*change)(NrbfGraph&);
  const char* fragment;
};

// Returns a reference into the graph, so edits through it change what gets written. std::get
// throws if the root is not a class object.
NrbfClassObject& Root(NrbfGraph& g) {
  return std::get<NrbfClassObject>(g.Object(g.Root()).body);
}
tr::NrbfArray& Items(NrbfGraph& g, const NrbfValue& list) {
  // A list member refers to a List object, whose value 0 refers in turn to the backing array;
  // value 1 is its _size.
  const auto& object = std::get<NrbfClassObject>(g.Object(list.RefId()).body);
  return std::get<tr::NrbfArray>(g.Object(object.values[0].RefId()).body);
}

TEST(DataSaveFormat, RefusesStreamsThatAreNotOurRecord) {
  // Members are addressed by position: 0 coin, 1 version, 2 itemLockList, 3 partEquipLis, 4
  // camoEquipList. Each fragment is the part of the error message that must appear.
  const Tweak tweaks[] = {
      {"another class at the root", [](NrbfGraph& g) { g.Class(Root(g).classIndex).name = "Foo"; },
       "the root object is class 'Foo' of library 'Tenring, Version=0.0.0.0, Culture=neutral, "
       "PublicKeyToken=null'; "
       "expected DataSave of library Tenring"},
      {"DataSave of another library",
       [](NrbfGraph& g) { g.Class(Root(g).classIndex).library = "Other, Version=0.0.0.0"; },
       "expected DataSave of library Tenring"},
      {"coin of another type",
       [](NrbfGraph& g) {
         // The declared type and the stored value change together, so the stream is valid and only
         // the expected type differs.
         g.Class(Root(g).classIndex).members[0].type = tr::NrbfType::Primitive(tr::NrbfPrimitiveType::Int64);
         Root(g).values[0] = NrbfValue::Int64(5);
       },
       "DataSave.coin is declared Primitive Int64, expected Primitive Int32"},
      {"a missing member", [](NrbfGraph& g) { g.Class(Root(g).classIndex).members[1].name = "ver"; },
       "DataSave has no member 'version'"},
      {"a list of the wrong element type", [](NrbfGraph& g) { Root(g).values[2] = Root(g).values[4]; },
       "DataSave.itemLockList should be a List`1 of DataSave+ItemLock but is class "
       "'System.Collections.Generic.List`1[[System.Int32,"},
      {"a null entry", [](NrbfGraph& g) { Items(g, Root(g).values[2]).elements[1] = NrbfValue::Null(); },
       "itemLockList entry 1 is null"},
      {"an entry of another class",
       [](NrbfGraph& g) {
         // Copies a reference, so the first lock entry now points at a part set object that the
         // graph already holds.
         Items(g, Root(g).values[2]).elements[0] = Items(g, Root(g).values[3]).elements[0];
       },
       "itemLockList entry 0 is class 'DataSave+PartSet'"},
      {"a size past the capacity",
       [](NrbfGraph& g) {
         // The backing array has 8 elements, so a _size of 9 claims one more than exists.
         std::get<NrbfClassObject>(g.Object(Root(g).values[4].RefId()).body).values[1] = NrbfValue::Int32(9);
       },
       "DataSave.camoEquipList has _size 9 outside its capacity of 8"},
      {"a list shared until it is too big",
       [](NrbfGraph& g) {
         // 2000 part sets, each the same one with 600 parts: little to read, 1.2 million entries to
         // build, and far more part sets than weapons.
         auto& parts = Items(g, Root(g).values[3]);
         // Copied out before the assign below replaces the elements it is read from.
         const NrbfValue first = parts.elements[0];
         auto& numbers = Items(g, std::get<NrbfClassObject>(g.Object(first.RefId()).body).values[0]);
         numbers.elements.assign(600, NrbfValue::Int32(1));
         // The array's declared length has to follow its element count, and the list's _size is
         // raised as well, so that the entry limit is what refuses the record.
         numbers.lengths = {600};
         std::get<NrbfClassObject>(
             g.Object(std::get<NrbfClassObject>(g.Object(first.RefId()).body).values[0].RefId()).body)
             .values[1] = NrbfValue::Int32(600);
         parts.elements.assign(2000, first);
         parts.lengths = {2000};
         std::get<NrbfClassObject>(g.Object(Root(g).values[3].RefId()).body).values[1] =
             NrbfValue::Int32(2000);
       },
       "DataSave.partEquipLis has 2000 entries; a record holds at most 8"},
  };
  for (const Tweak& tweak : tweaks) {
    // A fresh graph for every tweak keeps the changes from adding up.
    NrbfGraph graph = DataSaveFormat::ToGraph(DotNetSample());
    tweak.change(graph);
    const auto bytes = tr::NrbfWriter::Write(graph);
    const auto result = DataSaveFormat::Decode(bytes);
    ASSERT_FALSE(result.Ok()) << tweak.name;
    EXPECT_NE(result.Error().message.find(tweak.fragment), std::string::npos)
        << tweak.name << ": " << result.Error().Describe();
    // The offset points at the record at fault.
    ASSERT_LT(result.Error().offset, bytes.size()) << tweak.name;
    EXPECT_TRUE(std::string_view("\x01\x04\x05\x07\x0f\x10\x11")
                    .find(static_cast<char>(bytes[result.Error().offset])) != std::string_view::npos)
        << tweak.name << ": byte " << result.Error().offset;
  }
  // The root record comes right after the header (17 bytes) and the Tenring library (68 bytes).
  NrbfGraph graph = DataSaveFormat::ToGraph(DotNetSample());
  graph.Class(Root(graph).classIndex).name = "Foo";
  // The offset is counted from the start of the stream: 17 + 68 = 85.
  EXPECT_EQ(DataSaveFormat::Decode(tr::NrbfWriter::Write(graph)).Error().offset, 85u);
}

TEST(DataSaveFormat, AcceptsNullListsAndMembersOfLaterBuilds) {
  NrbfGraph graph = DataSaveFormat::ToGraph(DotNetSample());
  // Done before the insertion at the front, which moves camoEquipList from position 4 to 5.
  Root(graph).values[4] = NrbfValue::Null();
  auto& cls = graph.Class(Root(graph).classIndex);
  // Members and values run in parallel, so the new entry goes to the front of both. The known
  // members all shift by one, which shows that they are found by name and not by position.
  cls.members.insert(cls.members.begin(),
                     {"addedLater", tr::NrbfType::Primitive(tr::NrbfPrimitiveType::Double)});
  Root(graph).values.insert(Root(graph).values.begin(), NrbfValue::Double(0.5));

  const auto result = DataSaveFormat::Decode(tr::NrbfWriter::Write(graph));
  ASSERT_TRUE(result.Ok()) << result.Error().Describe();
  DataSave expected = DotNetSample();
  // A null list is accepted and reads as an empty one.
  expected.camoEquipList.clear();
  EXPECT_EQ(result.Value(), expected);
}

}  // namespace
}  // namespace tenring

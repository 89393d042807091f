#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/NrbfGraph.h"
#include "platform/serial/SerialResult.h"
#include "progress/DataSave.h"

namespace tenring {

// The stored form of the progress record: DataSave as an MS-NRBF object graph, laid out byte for
// byte as .NET's BinaryFormatter writes these classes from an assembly named Tenring, so that
// other tools can read our saves and we can read theirs.
//
//   DataSave           coin Int32, version Int32, itemLockList List<DataSave+ItemLock>,
//                      partEquipLis List<DataSave+PartSet>, camoEquipList List<Int32>
//   DataSave+ItemLock  nameObjId String, isLock Boolean
//   DataSave+PartSet   numEquipPart List<Int32>
//
// Both directions go through the generic graph (NrbfWriter, NrbfReader) and follow one list of
// members per class (Stored, in DataSaveFormat.cpp): a field added to DataSave is stored once it
// is named there. Decoding checks class names, member names and member types and says what does
// not match. It accepts members in any order, ignores members it does not know (a later build may
// add some), reads a null list as empty and a null identifier as "".
class DataSaveFormat {
 public:
  // The library (assembly) name .NET writes for an assembly named Tenring.
  // The .NET names of the three record classes.
  static constexpr std::string_view DATA_SAVE = "DataSave";
  static constexpr std::string_view ITEM_LOCK = "DataSave+ItemLock";
  static constexpr std::string_view PART_SET = "DataSave+PartSet";
  static constexpr std::string_view LIBRARY =
      "Tenring, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // The longest lists a record can need, far above what the game writes: a catalogue of a few
  // hundred items gives under 2,000 lock entries (8 per part and camouflage), a weapon has a
  // handful of part slots, and the per-weapon lists have one entry per weapon. A longer list is
  // refused while decoding, before anything is built for it.
  static constexpr std::size_t MAX_LOCKS = 100'000;
  static constexpr std::size_t MAX_FITTED_PARTS = 1'000;
  static constexpr std::size_t WEAPONS = 8;
  // Identifiers together, shared strings counted each time they are used (a real record's take a
  // few kilobytes).
  static constexpr std::size_t MAX_TEXT_BYTES = 4 * 1024 * 1024;
  // The bound for the list held by the member of that name.
  static std::size_t MostEntries(std::string_view member);

  static tr::NrbfGraph ToGraph(const DataSave& save);
  static tr::SerialResult<DataSave> FromGraph(const tr::NrbfGraph& graph);

  static std::vector<std::uint8_t> Encode(const DataSave& save);
  static tr::SerialResult<DataSave> Decode(std::span<const std::uint8_t> bytes);

  // The text stored under the "data" key: Encode, then Base64.
  static std::string EncodeBase64(const DataSave& save);
  static tr::SerialResult<DataSave> DecodeBase64(std::string_view text);
};

}  // namespace tenring

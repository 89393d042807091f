// A stored record written to cost the reader memory is refused for about what its bytes pay for.
// This executable counts every heap allocation while a test asks it to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>

#include "platform/serial/Base64.h"
#include "platform/serial/NrbfList.h"
#include "platform/serial/NrbfWriter.h"
#include "progress/DataSaveFormat.h"
#include "tests/platform/serial/NrbfBytes.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};

void* Allocate(std::size_t size, std::size_t alignment) {
  if (counting.load(std::memory_order_relaxed)) allocated.fetch_add(size, std::memory_order_relaxed);
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size == 0 ? 1 : size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

// Every form of new and delete, so that none of them pairs the library's allocation with ours.
void* operator new(std::size_t size) {
  return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
  return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, alignof(std::max_align_t));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, static_cast<std::size_t>(alignment));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace tenring {
namespace {

using tr::NrbfClassObject;
using tr::NrbfGraph;
using tr::NrbfValue;

// Heap bytes asked for while decoding text as a stored record.
std::size_t BytesToDecode(const std::string& text, std::string& error) {
  allocated = 0;
  counting = true;
  const auto result = DataSaveFormat::DecodeBase64(text);
  counting = false;
  error = result.Ok() ? "" : result.Error().message;
  return allocated;
}

NrbfClassObject& Root(NrbfGraph& g) {
  return std::get<NrbfClassObject>(g.Object(g.Root()).body);
}

// Gives the list that the root's member `member` holds `count` items, each `item` (null: a run).
std::string RecordWithList(int member, std::int32_t count, NrbfValue item) {
  DataSave save;
  save.itemLockList = {{"camo1", true}};
  save.partEquipLis.assign(8, DataSave::PartSet({1}));
  save.camoEquipList.assign(8, 0);
  NrbfGraph graph = DataSaveFormat::ToGraph(save);
  auto& list = std::get<NrbfClassObject>(graph.Object(Root(graph).values[member].RefId()).body);
  auto& items = std::get<tr::NrbfArray>(graph.Object(list.values[0].RefId()).body);
  const NrbfValue kept = items.elements[0];
  items.lengths = {count};
  items.elements.assign(item.IsNull() ? 0 : static_cast<std::size_t>(count), item.IsNull() ? kept : item);
  list.values[1] = NrbfValue::Int32(count);
  return tr::Base64Encode(tr::NrbfWriter::Write(graph));
}

TEST(HostileRecord, IsRefusedForWhatItsBytesPayFor) {
  // Four arrays of a million nulls each: 74 bytes, each array a run record of five bytes.
  tr::test::NrbfBytes nulls;
  nulls.Header();
  for (int id = 1; id <= 4; ++id) nulls.U8(16).I32(id).I32(1'000'000).U8(14).I32(1'000'000);
  nulls.End();

  struct Case {
    const char* name;
    std::string text;
    const char* fragment;
  };
  DataSave one;
  one.itemLockList = {{std::string(100, 'x'), true}};
  NrbfGraph shared = DataSaveFormat::ToGraph(one);
  const std::string sharedText = [&] {
    // One lock entry of a 100-character identifier, listed 100,000 times: 10 MB of copies.
    auto& list = std::get<NrbfClassObject>(shared.Object(Root(shared).values[2].RefId()).body);
    auto& items = std::get<tr::NrbfArray>(shared.Object(list.values[0].RefId()).body);
    items.elements.assign(100'000, items.elements[0]);
    items.lengths = {100'000};
    list.values[1] = NrbfValue::Int32(100'000);
    return tr::Base64Encode(tr::NrbfWriter::Write(shared));
  }();

  const Case cases[] = {
      {"four arrays of a million nulls", tr::Base64Encode(nulls.bytes),
       "the root object is not an object; expected class DataSave"},
      {"a million lock entries, all null", RecordWithList(2, 1'000'000, NrbfValue::Null()),
       "DataSave.itemLockList has 1000000 entries; a record holds at most 100000"},
      {"a million part sets, all null", RecordWithList(3, 1'000'000, NrbfValue::Null()),
       "DataSave.partEquipLis has 1000000 entries; a record holds at most 8"},
      {"nine camouflages", RecordWithList(4, 9, NrbfValue::Int32(0)),
       "DataSave.camoEquipList has 9 entries; a record holds at most 8"},
      {"one long identifier shared 100,000 times", sharedText,
       "itemLockList entry 41943.nameObjId takes the record's texts past 4194304 bytes"},
  };
  EXPECT_EQ(std::string_view(cases[0].text).size(), 100u);
  for (const Case& c : cases) {
    std::string error;
    const std::size_t bytes = BytesToDecode(c.text, error);
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    // What the stream pays for: its decoded bytes and, for every byte, a few values of 16 bytes.
    EXPECT_LT(bytes, 64 * 1024 + 64 * c.text.size()) << c.name;
    std::cout << c.name << ": " << c.text.size() << " characters, " << bytes << " bytes allocated\n";
  }
}

}  // namespace
}  // namespace tenring

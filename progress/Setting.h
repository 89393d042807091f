#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/res/DataAsset.h"
#include "platform/rx/ReactiveValue.h"
#include "progress/DataSave.h"
#include "progress/GameBase.h"

namespace tenring {

// The authored catalogue of prices and rewards.
class DataBase : public tr::DataAsset {
 public:
  int coinForAds = 0;  // coins granted per watched advert
  void Fields(tr::FieldVisitor& f) override { f("coinForAds", coinForAds); }
};

// The progress holder: the coin balance, the progress record and the shared assets. For now it
// keeps the record in memory for the run; loading, migration and storage come with the record.
class Setting : public tr::Component, public tr::Tracked<Setting> {
 public:
  static constexpr int WEAPON_COUNT = 8;

  tr::rx::ReactiveValue<int> COIN{0};
  DataSave ds;
  tr::AssetRef<DataBase> db;
  tr::AssetRef<GameBase> gb;

  Setting();
  void Fields(tr::FieldVisitor& f) override {
    f("db", db);
    f("gb", gb);
  }

  // The cached holder, else the first active one of the loaded scenes; nullptr when none.
  static Setting* Instance();
  // Saves the progress record. Storage comes with the record; until then nothing is written.
  void SaveProgress();
};

}  // namespace tenring

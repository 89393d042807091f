#pragma once
#include <memory>
#include <string>

#include "platform/res/DataAsset.h"

namespace tenring {

// The stored copy of the policy page, authored with the app, shown when the download fails.
class PolicyTextCache : public tr::DataAsset {
 public:
  static constexpr const char* PATH = "data/PolicyTextCache.json";

  std::string lastUpdateTime;  // UTC time of the stored copy
  std::string textData;        // the raw page

  void Fields(tr::FieldVisitor& f) override {
    f("lastUpdateTime", lastUpdateTime);
    f("textData", textData);
  }

  // The asset at PATH, loaded on first use and kept; null (with the path logged) when missing.
  static std::shared_ptr<PolicyTextCache> Instance();
  bool HasData() const { return !lastUpdateTime.empty() && !textData.empty(); }
  const std::string& Read() const;
  // The copy is authored with the app and read-only while the game runs.
  void Write(const std::string& policyRawText) { (void)policyRawText; }
};

}  // namespace tenring

#pragma once
#include <string>
#include <vector>

#include "platform/res/DataAsset.h"

namespace tenring {

// The publisher accounts and their ad identifiers. The settings holder keeps a reference to it;
// nothing in the game reads the table.
class AccountBase : public tr::DataAsset {
 public:
  struct Accounts {
    std::string code;
    // Package pattern, display name ("+" for a space), hashtag, colour word, policy address.
    std::vector<std::string> value;
    void Fields(tr::FieldVisitor& f) {
      f("code", code);
      f("value", value);
    }
  };

  std::string accountName = "Tarnwick";
  std::string urlAppMarket = "ссылка на аппу";
  std::string adsServiceId;
  std::string bannerId;
  std::string interId;
  std::vector<Accounts> accounts;

  AccountBase();
  // The row whose code is accountName; row 0 (with an error logged) when none is.
  const Accounts& GetAccounts() const;

  void Fields(tr::FieldVisitor& f) override {
    f("accountName", accountName);
    f("urlAppMarket", urlAppMarket);
    f("adsServiceId", adsServiceId);
    f("bannerId", bannerId);
    f("interId", interId);
    f("accounts", accounts);
  }
};

}  // namespace tenring

/*
 * Fills the account table and provides two look-ups that fall back to the first element:
 * GetAccounts by account code and UrlFor by language.
 */
#include "shell/AccountBase.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "shell/AccountData.h"
#include "shell/PolicyManager.h"

namespace tenring {

AccountBase::AccountBase() {
  const std::string page = PolicyManager::POLICY_PAGE_BASE + std::string("en.html");
  accounts = {
      {"Tarnwick", {"com.tarnwick.*", "Tarnwick", "#tarnwick", "white", page}},
      {"Olvenar Apps", {"com.olvenar.*", "Olvenar+Apps", "#olvenarapps", "white", page}},
      {"Korrin Apps", {"com.korrin.*", "Korrin+Apps", "#korrinapps", "white", page}},
      {"TovelApps", {"com.tovelapps.*", "TovelApps", "#tovelapps", "black", page}},
      {"QuensaApps", {"com.quensaapps.*", "QuensaApps", "#quensaapps", "black", page}},
      {"FelspritGames", {"com.felsprit.*", "FelspritGames", "#felspritgames", "black", page}},
  };
}

const AccountBase::Accounts& AccountBase::GetAccounts() const {
  for (const Accounts& a : accounts)
    if (a.code == accountName) return a;
  tr::LogError("Не заданн аккаунт");
  // Static, because the function returns a reference and an empty table has no row to refer to.
  static const Accounts NONE;
  return accounts.empty() ? NONE : accounts.front();
}

std::string AccountData::UrlFor(const std::string& language) const {
  const auto at = std::find(policyLanguages.begin(), policyLanguages.end(), language);
  const auto i = static_cast<size_t>(at - policyLanguages.begin());
  // The three lists are separate and may differ in length, so the index is checked against each.
  // With languages EN, RU, ZH and flags 1, 0, 1, "ZH" gives localUrls[2] but "RU" gives
  // localUrls[0].
  if (at != policyLanguages.end() && i < neededLanguages.size() && neededLanguages[i] == 1 &&
      i < localUrls.size())
    return localUrls[i];
  return localUrls.empty() ? std::string() : localUrls.front();
}

}  // namespace tenring

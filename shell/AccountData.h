#pragma once
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace tenring {

// One publisher account's policy documents.
struct AccountData {
  std::string name;
  std::string package;
  int viewStyleIndex = 0;                    // into the view's styles
  std::vector<std::string> policyLanguages;  // "EN", "RU", "ZH"...
  std::vector<int> neededLanguages;          // 1 where a document in that language exists (parallel)
  std::vector<std::string> localUrls;        // parallel; element 0 is the fallback document

  // The document for a language code: its own when listed and present, else element 0.
  std::string UrlFor(const std::string& language) const;

  void Fields(tr::FieldVisitor& f) {
    f("name", name);
    f("package", package);
    f("viewStyleIndex", viewStyleIndex);
    f("policyLanguages", policyLanguages);
    f("neededLanguages", neededLanguages);
    f("localUrls", localUrls);
  }
};

}  // namespace tenring

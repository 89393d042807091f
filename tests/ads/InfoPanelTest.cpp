// The privacy info panel: its three texts behind three buttons, and the way back.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/AdsComponents.h"
#include "ads/AdsNames.h"
#include "ads/ExtraInfoModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

TEST(InfoPanel, EachButtonShowsItsTextAndBackEmptiesIt) {
  GameHarness h;
  CreateAdServices();
  h.Step();
  ExtraInfoModule* info = ExtraInfoModule::Instance();
  ASSERT_NE(info, nullptr);
  info->ShowExtraInfoPanel();
  ASSERT_TRUE(info->extraInfoPanel->activeInHierarchy());
  std::set<std::string> texts;
  // Each pass starts with the info panel open, because closing the text panel at the end of the
  // pass brings it back.
  for (const char* name :
       {AdsNames::BTN_PERMISSION_LIST, AdsNames::BTN_PERSONAL_INFO, AdsNames::BTN_INFO_LIST}) {
    SCOPED_TRACE(name);
    info->extraInfoPanel->transform().FindDeep(name)->object().GetComponent<tr::ui::Button>()->Press();
    EXPECT_FALSE(info->extraInfoPanel->activeSelf());
    EXPECT_TRUE(info->showInfoPanel->activeInHierarchy());
    texts.insert(info->txtContent->text);
    EXPECT_FALSE(info->txtContent->text.empty());
    // The scrollbar is moved off the top first, so the checks for 1 after closing prove a reset
    // and not an untouched value.
    info->sbContentScrollbar->SetValue(0.3f);
    info->btnCloseShowInfoPanel->Press();
    EXPECT_EQ(info->txtContent->text, "");
    EXPECT_EQ(info->sbContentScrollbar->value(), 1.f);
    EXPECT_EQ(info->sbContentScrollbar->size(), 1.f);
    EXPECT_TRUE(info->extraInfoPanel->activeInHierarchy());
  }
  // A set drops duplicates, so a size of three means that no two buttons led to the same text.
  EXPECT_EQ(texts.size(), 3u);

  info->SetContentString("kept");
  h.log().Clear();
  // An unmatched button name still opens the text panel, but it logs a line and leaves the earlier
  // content as it was.
  info->OpenShowInfoPanel("btnSomethingElse");
  EXPECT_TRUE(h.log().Contains("未找到文本"));
  EXPECT_EQ(info->txtContent->text, "kept");
  EXPECT_TRUE(info->showInfoPanel->activeInHierarchy());

  info->btnCloseShowInfoPanel->Press();
  info->btnCloseExtraInfoPanel->Press();
  EXPECT_FALSE(info->extraInfoPanel->activeSelf());
}

TEST(InfoPanel, OneForTheRunAndTheBannerRemoverRemovesItself) {
  GameHarness h;
  CreateAdServices();
  h.Step();
  ExtraInfoModule* first = ExtraInfoModule::Instance();
  // Creating the services a second time must leave the first instance in place, with inactive
  // objects counted too.
  CreateAdServices();
  h.Step();
  EXPECT_EQ(ExtraInfoModule::Instance(), first);
  EXPECT_EQ(tr::FindAll<ExtraInfoModule>(true).size(), 1u);

  tr::Object* banner = tr::CreateObject("Banner");
  banner->AddComponent<AdsBannerDestroy>();
  // The handle tests true before the step and false after it, so it can be checked without
  // touching the destroyed object.
  const auto handle = banner->Self();
  EXPECT_TRUE(handle);
  h.Step();
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace tenring::test

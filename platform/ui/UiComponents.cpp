/*
 * Connects type names in authored data to the C++ types behind them. Components go to
 * ComponentRegistry and the one data asset to AssetCache, each under a string equal to its class
 * name. It has to run before anything is looked up by those names.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ModelPicture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tr::ui {

// The strings are spelled out, so renaming a class does not by itself change the name that
// authored data uses.
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<EventTrigger>("EventTrigger");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<Scrollbar>("Scrollbar");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<ModelPicture>("ModelPicture");
  // A DataAsset, not a component, hence the other registry; the string is the "type" value in the
  // asset's JSON.
  AssetCache::Register<SpriteAsset>("SpriteAsset");
}

}  // namespace tr::ui

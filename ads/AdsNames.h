#pragma once

// Names the adverts share with the app's Java side and with their content.
namespace tenring::AdsNames {

// Where the game finds the activity, and the class whose static "platformName" names the store.
inline constexpr const char* PLAYER_CLASS = "com.tenring.player.TenringPlayer";
inline constexpr const char* CURRENT_ACTIVITY = "currentActivity";
inline constexpr const char* ACTIVITY_CLASS = "com.tenring.game.MainActivity";
inline constexpr const char* PLATFORM_NAME_FIELD = "platformName";

// The facade's object and the methods the Java side sends to it.
inline constexpr const char* FACADE_OBJECT = "AdEmpty";
inline constexpr const char* RECEIVE_REWARD = "ReceiveRewardFromAndroid";
inline constexpr const char* SET_AD_TAG = "SetAdTagToTrue";

// Inside the facade's object.
inline constexpr const char* CUSTOM_CANVAS = "CustomCanvas";  // a child's name, and a tag
inline constexpr const char* LOOP_DIALOG = "CustomCanvas/Panel/LoopDialog";
inline constexpr const char* REWARD_DIALOG = "CustomCanvas/Panel/RewardDialog";
inline constexpr const char* BUTTON_YES = "Button_Yes";
inline constexpr const char* BUTTON_NO = "Button_No";
inline constexpr const char* TEXT_DIALOG = "Text_Dialog";

// The info panel.
inline constexpr const char* EXTRA_INFO_PANEL = "ExtraInfoPanel";
inline constexpr const char* SHOW_INFO_PANEL = "ShowInfoPanel";
inline constexpr const char* BTN_PERMISSION_LIST = "btnPermissionList";
inline constexpr const char* BTN_PERSONAL_INFO = "btnPersonalInfo";
inline constexpr const char* BTN_INFO_LIST = "btnInfoList";

// The persistent advert services and the offer popup, as templates a scene includes with one entry.
inline constexpr const char* FACADE_TEMPLATE = "templates/ads/ad_facade.json";
inline constexpr const char* CONTROLLER_TEMPLATE = "templates/ads/ad_controller.json";
inline constexpr const char* INFO_TEMPLATE = "templates/ads/extra_info.json";
inline constexpr const char* POPUP_TEMPLATE = "templates/ads/ads_popup.json";

}  // namespace tenring::AdsNames

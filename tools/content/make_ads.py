#!/usr/bin/env python3
"""Writes the adverts' templates under assets/templates/ads/: the offer popup, the publisher's
facade with its reward and loop dialogs, the ad controller, the privacy info panel, the cards the
desktop publisher shows in place of the SDK's adverts, and the house banner and interstitial of the
mobile-ads stand-in.

Run from the repository root: python3 tools/content/make_ads.py [--out DIR] (default assets/)
Every window is laid out on the 1920x1080 reference canvas, no wider than 1500 and no taller than
900 units, so that it fits a 4:3 window too (the canvas is about 1660x1250 units there).
"""
import argparse
import json
import os

import scene_parts
from scene_parts import comp, is_text_key, localised_fields, localize_me

WHITE = "textures/white.json"
REFERENCE = [1920, 1080]
BANNER_HEIGHT = 100  # mobileads::BANNER_HEIGHT: the strip the game's canvases keep clear
DIM = [0.0, 0.0, 0.0, 0.72]
WINDOW = [0.12, 0.13, 0.16, 0.97]
CARD = [0.09, 0.11, 0.19, 1.0]
YES = [0.2, 0.55, 0.3, 1.0]
NO = [0.35, 0.37, 0.42, 1.0]


def obj(name, components=None, children=None, **extra):
    return scene_parts.obj(name, components=components, children=children, **extra)


def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("RectTransform", {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                  "anchoredPosition": pos, "sizeDelta": size})


def centred(pos, size):
    return rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], pos, size)


def stretch(inset=0):
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-2 * inset, -2 * inset])


def image(color, **extra):
    f = {"sprite": WHITE, "color": color}
    f.update(extra)
    return comp("Image", f)


def text(value, size, color="#FFFFFF", align="MiddleCenter", **extra):
    """A text widget; a value that is a key of the text table shrinks to fit (see label)."""
    f = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if is_text_key(value):
        f.update(localised_fields(value, size))
    f.update(extra)
    return comp("Text", f)


def label(name, value, size, rt, color="#FFFFFF", align="MiddleCenter", **extra):
    """A text object; a value that is a key of the text table is shown in the player's language."""
    comps = [rt, text(value, size, color, align, **extra.pop("fields", {}))]
    if is_text_key(value):
        comps.append(localize_me(value))
    return obj(name, comps, **extra)


def bold(name, value, size, rt, color="#FFFFFF", align="MiddleCenter", **extra):
    return label(name, value, size, rt, color, align, fields={"fontStyle": "Bold"}, **extra)


def button(name, rt, color, caption, caption_size=44, caption_color="#FFFFFF", **extra):
    return obj(name, [rt, image(color), comp("Button")],
               [label("Label", caption, caption_size, stretch(), caption_color)], **extra)


def canvas(order):
    return [centred([0, 0], REFERENCE), comp("Canvas", {"sortingOrder": order})]


def dim():
    # Full screen and a raycast target: the game behind the window takes no touches.
    return obj("Dim", [stretch(), image(DIM)])


def write(root, name, tree):
    path = os.path.join(root, "templates", "ads", name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"root": tree}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def popup():
    # Opened by VAdsPopup::Init: the question, yes and no. Inactive until an offer comes.
    window = obj("Window", [centred([0, 20], [1160, 600]), image(WINDOW)], [
        bold("Title", "label_coins", 52, rect([0, 1], [1, 1], [0.5, 1], [0, -30], [-80, 70])),
        obj("Message", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 40], [-120, -300]),
                        text("", 46, "#F4F1E8", lineSpacing=1.15)], id="message"),
        button("Button_Yes", centred([-220, -200], [360, 120]), YES, "button_yes", id="yes"),
        button("Button_No", centred([220, -200], [360, 120]), NO, "button_no", id="no"),
    ])
    return obj("AdsPopup", canvas(24500) + [comp("VAdsPopup", {
        "isScene": True, "messageText": {"ref": "message"}, "buttonYes": {"ref": "yes"},
        "buttonNo": {"ref": "no"}})], [dim(), window], active=False)


def dialog(name, question):
    # The text and the buttons are the dialog's own children, where the facade looks for them. The
    # reward dialog's question is the caller's (AdEmpty::ShowRewardPanel writes it), so it has no key.
    return obj(name, [stretch()], [
        dim(),
        obj("Window", [centred([0, 20], [1160, 600]), image(WINDOW)]),
        label("Text_Dialog", question, 46, centred([0, 100], [1040, 300]), "#F4F1E8"),
        button("Button_Yes", centred([-220, -180], [360, 120]), YES, "button_watch"),
        button("Button_No", centred([220, -180], [360, 120]), NO, "button_no_thanks"),
    ], active=False)


def facade():
    # The object's name is the one the Java side sends the reward to (AdsNames::FACADE_OBJECT).
    panel = obj("Panel", [stretch()], [
        dialog("RewardDialog", ""),
        dialog("LoopDialog", "ads_loop_question"),
    ])
    return obj("AdEmpty", [comp("AdEmpty")], [
        obj("CustomCanvas", canvas(24600), [panel], tag="CustomCanvas")])


def controller():
    return obj("AdmobController", [comp("AdmobController", {
        "isManualBannerSchedule": False,
        "bannerIdAndroid": "house-banner", "interIdAndroid": "house-interstitial",
        "bannerIdIos": "house-banner", "interIdIos": "house-interstitial",
        "rules": [{"adsEvent": "SceneAndPopup", "skip": 2, "rate": 3, "delay": 1.0}]})])


def info_panel():
    info_buttons = [
        button("btnPermissionList", centred([0, 150], [900, 110]), NO, "info_permissions", 40),
        button("btnPersonalInfo", centred([0, 10], [900, 110]), NO, "info_personal", 40),
        button("btnInfoList", centred([0, -130], [900, 110]), NO, "info_shared", 40),
    ]
    extra = obj("ExtraInfoPanel", [stretch()], [dim(), obj("Window", [centred([0, 0], [1100, 720]), image(WINDOW)], [
        bold("Title", "title_privacy", 52, rect([0, 1], [1, 1], [0.5, 1], [0, -30], [-80, 70])),
        *info_buttons,
        button("Close", centred([0, -280], [300, 100]), YES, "button_close", id="closeExtra"),
    ])], active=False)
    content = obj("Content", [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 0]),
                              comp("ContentSizeFitter", {"verticalFit": "PreferredSize"})], [
        obj("Text", [stretch(), text("", 34, "#F4F1E8", "UpperLeft", lineSpacing=1.1)], id="content")],
        id="contentRect")
    viewport = obj("Viewport", [rect([0, 0], [1, 1], [0.5, 0.5], [-20, 30], [-100, -220]),
                                image([0, 0, 0, 0.25]), comp("RectMask2D")], [content], id="viewport")
    bar = obj("Scrollbar", [rect([1, 0], [1, 1], [1, 0.5], [-20, 30], [30, -220]), image([1, 1, 1, 0.12]),
                            comp("Scrollbar", {"handleRect": {"ref": "handle"}, "direction": "BottomToTop",
                                               "value": 1, "size": 1})],
              [obj("Handle", [stretch(), image([1, 1, 1, 0.5])], id="handle")], id="bar")
    show = obj("ShowInfoPanel", [stretch()], [dim(), obj("Window", [centred([0, 0], [1400, 880]), image(WINDOW),
                                                                     comp("ScrollRect", {
                                                                         "content": {"ref": "contentRect"},
                                                                         "viewport": {"ref": "viewport"},
                                                                         "horizontal": False, "vertical": True,
                                                                         "verticalScrollbar": {"ref": "bar"}})], [
        viewport, bar,
        button("Close", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 30], [300, 100]), YES, "button_back", id="closeShow"),
    ])], active=False)
    return obj("ExtraInfoModule", canvas(24400) + [comp("ExtraInfoModule", {
        "btnCloseExtraInfoPanel": {"ref": "closeExtra"}, "btnCloseShowInfoPanel": {"ref": "closeShow"},
        "txtContent": {"ref": "content"}, "sbContentScrollbar": {"ref": "bar"}})], [extra, show])


def close_button():
    return button("Close", rect([1, 1], [1, 1], [1, 1], [-40, -40], [220, 90]), [0.8, 0.8, 0.82, 0.9],
                  "button_close_x", 36, "#101010")


def full_card(name, title, body, countdown=""):
    # The countdown's text is a pattern: DesktopPublisher puts the seconds left in place of "{0}".
    return obj(name, canvas(30000), [
        obj("Background", [stretch(), image(CARD)]),
        obj("Badge", [rect([0, 1], [0, 1], [0, 1], [40, -40], [120, 70]), image([1, 0.84, 0.37, 1])],
            [bold("Label", "ads_badge", 34, stretch(), "#101010")]),
        bold("Title", title, 64, centred([0, 250], [1400, 100])),
        label("Body", body, 40, centred([0, 20], [1300, 320]), "#D8DCE6"),
        label("Countdown", countdown, 48, centred([0, -220], [1000, 80]), "#FFD75E"),
        label("StandIn", "ads_stand_in", 30, rect([0.5, 0], [0.5, 0], [0.5, 0], [0, BANNER_HEIGHT + 30], [1400, 60]),
              "#8E96A8"),
        close_button(),
    ])


def cards():
    return {
        "card_reward.json": full_card(
            "PublisherRewardCard", "ads_reward_title", "ads_reward_body", "ads_reward_countdown"),
        "card_interstitial.json": full_card(
            "PublisherInterstitialCard", "ads_interstitial_title", "ads_interstitial_body",
            "ads_close_countdown"),
        "card_splash.json": full_card(
            "PublisherSplashCard", "ads_splash_title", "ads_splash_body"),
        "card_privacy.json": obj("PublisherPrivacyCard", canvas(30000), [
            obj("Background", [stretch(), image(CARD)]),
            bold("Title", "ads_privacy_title", 52, rect([0, 1], [1, 1], [0.5, 1], [0, -40], [-300, 80])),
            # A long page is cut at the frame's edge, clear of the footer.
            obj("Page", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 20], [-240, -380]), comp("RectMask2D")], [
                label("Body", "", 28, stretch(), "#D8DCE6", "UpperLeft")]),
            label("StandIn", "ads_privacy_stand_in", 28,
                  rect([0.5, 0], [0.5, 0], [0.5, 0], [0, BANNER_HEIGHT + 20], [1400, 60]), "#8E96A8"),
            close_button(),
        ]),
        # A native advert: a panel over the game, not the whole screen.
        "card_native.json": obj("PublisherNativeCard", canvas(30000), [
            obj("Panel", [centred([0, 40], [1000, 560]), image(CARD)], [
                bold("Badge", "ads_sponsored", 32, rect([0, 1], [0, 1], [0, 1], [30, -25], [260, 60]),
                     "#FFD75E", "MiddleLeft"),
                bold("Title", "ads_native_title", 56, centred([0, 120], [900, 90])),
                label("Body", "ads_native_body", 38,
                      centred([0, -20], [860, 160]), "#D8DCE6"),
                label("StandIn", "ads_stand_in", 26, rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 30], [900, 70]), "#8E96A8"),
                button("Close", rect([1, 1], [1, 1], [1, 1], [-20, -20], [180, 80]), [0.8, 0.8, 0.82, 0.9],
                       "button_close_x", 32, "#101010"),
            ])]),
        "card_banner.json": obj("PublisherBannerCard", canvas(30000), [strip("ads_banner")]),
        "house_banner.json": obj("HouseBanner", canvas(20000), [strip("ads_house_banner")]),
        "house_interstitial.json": full_card("HouseInterstitial", "ads_house_title", "ads_house_body"),
    }


def strip(caption):
    # It takes no touches: a screen that has not yet moved its controls up loses none of them.
    return obj("Strip", [rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, BANNER_HEIGHT]),
                         image([0.96, 0.78, 0.25, 1], raycastTarget=False)],
               [label("Label", caption, 36, stretch(), "#1A1A1A")])


def main():
    ap = argparse.ArgumentParser(description="Writes the adverts' templates.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                    help="the asset folder to write into")
    root = ap.parse_args().out
    os.makedirs(os.path.join(root, "templates", "ads"), exist_ok=True)
    write(root, "ads_popup.json", popup())
    write(root, "ad_facade.json", facade())
    write(root, "ad_controller.json", controller())
    write(root, "extra_info.json", info_panel())
    for name, tree in cards().items():
        write(root, name, tree)


if __name__ == "__main__":
    main()

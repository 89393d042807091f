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

WHITE = "textures/white.json"
REFERENCE = [1920, 1080]
BANNER_HEIGHT = 100  # mobileads::BANNER_HEIGHT: the strip the game's canvases keep clear
DIM = [0.0, 0.0, 0.0, 0.72]
WINDOW = [0.12, 0.13, 0.16, 0.97]
CARD = [0.09, 0.11, 0.19, 1.0]
YES = [0.2, 0.55, 0.3, 1.0]
NO = [0.35, 0.37, 0.42, 1.0]
STAND_IN = "Desktop stand-in: no advert is downloaded and nothing leaves this computer."


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, fields=None, **extra):
    c = {"type": type_}
    c.update(extra)
    if fields:
        c["fields"] = fields
    return c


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
    f = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    f.update(extra)
    return comp("Text", f)


def label(name, value, size, rt, color="#FFFFFF", align="MiddleCenter", **extra):
    return obj(name, [rt, text(value, size, color, align)], **extra)


def button(name, rt, color, caption, caption_size=44, **extra):
    return obj(name, [rt, image(color), comp("Button")],
               [label("Label", caption, caption_size, stretch())], **extra)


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
        label("Title", "<b>Coins</b>", 52, rect([0, 1], [1, 1], [0.5, 1], [0, -30], [-80, 70])),
        obj("Message", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 40], [-120, -300]),
                        text("", 46, "#F4F1E8", lineSpacing=1.15)], id="message"),
        button("Button_Yes", centred([-220, -200], [360, 120]), YES, "Yes", id="yes"),
        button("Button_No", centred([220, -200], [360, 120]), NO, "No", id="no"),
    ])
    return obj("AdsPopup", canvas(24500) + [comp("VAdsPopup", {
        "isScene": True, "messageText": {"ref": "message"}, "buttonYes": {"ref": "yes"},
        "buttonNo": {"ref": "no"}})], [dim(), window], active=False)


def dialog(name, question):
    # The text and the buttons are the dialog's own children, where the facade looks for them.
    return obj(name, [stretch()], [
        dim(),
        obj("Window", [centred([0, 20], [1160, 600]), image(WINDOW)]),
        label("Text_Dialog", question, 46, centred([0, 100], [1040, 300]), "#F4F1E8"),
        button("Button_Yes", centred([-220, -180], [360, 120]), YES, "Watch"),
        button("Button_No", centred([220, -180], [360, 120]), NO, "No, thanks"),
    ], active=False)


def facade():
    # The object's name is the one the Java side sends the reward to (AdsNames::FACADE_OBJECT).
    panel = obj("Panel", [stretch()], [
        dialog("RewardDialog", "Watch a video for a reward?"),
        dialog("LoopDialog", "Watch a video and carry on?"),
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
        button("btnPermissionList", centred([0, 150], [900, 110]), NO, "Permissions the game uses", 40),
        button("btnPersonalInfo", centred([0, 10], [900, 110]), NO, "Personal information collected", 40),
        button("btnInfoList", centred([0, -130], [900, 110]), NO, "Information shared with others", 40),
    ]
    extra = obj("ExtraInfoPanel", [stretch()], [dim(), obj("Window", [centred([0, 0], [1100, 720]), image(WINDOW)], [
        label("Title", "<b>Privacy</b>", 52, rect([0, 1], [1, 1], [0.5, 1], [0, -30], [-80, 70])),
        *info_buttons,
        button("Close", centred([0, -280], [300, 100]), YES, "Close", id="closeExtra"),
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
        button("Close", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 30], [300, 100]), YES, "Back", id="closeShow"),
    ])], active=False)
    return obj("ExtraInfoModule", canvas(24400) + [comp("ExtraInfoModule", {
        "btnCloseExtraInfoPanel": {"ref": "closeExtra"}, "btnCloseShowInfoPanel": {"ref": "closeShow"},
        "txtContent": {"ref": "content"}, "sbContentScrollbar": {"ref": "bar"}})], [extra, show])


def close_button():
    return button("Close", rect([1, 1], [1, 1], [1, 1], [-40, -40], [220, 90]), [0.8, 0.8, 0.82, 0.9],
                  "<color=#101010>Close ✕</color>", 36)


def full_card(name, title, body, countdown=""):
    return obj(name, canvas(30000), [
        obj("Background", [stretch(), image(CARD)]),
        obj("Badge", [rect([0, 1], [0, 1], [0, 1], [40, -40], [120, 70]), image([1, 0.84, 0.37, 1])],
            [label("Label", "<b><color=#101010>AD</color></b>", 34, stretch())]),
        label("Title", "<b>" + title + "</b>", 64, centred([0, 250], [1400, 100])),
        label("Body", body, 40, centred([0, 20], [1300, 320]), "#D8DCE6"),
        label("Countdown", countdown, 48, centred([0, -220], [1000, 80]), "#FFD75E"),
        label("StandIn", STAND_IN, 30, rect([0.5, 0], [0.5, 0], [0.5, 0], [0, BANNER_HEIGHT + 30], [1400, 60]),
              "#8E96A8"),
        close_button(),
    ])


def cards():
    return {
        "card_reward.json": full_card(
            "PublisherRewardCard", "Rewarded video",
            "A phone would play the publisher's rewarded video here.\n"
            "Watch to the end of the countdown for your reward, or close it to go without.",
            "Reward in 5 s"),
        "card_interstitial.json": full_card(
            "PublisherInterstitialCard", "Advertisement",
            "A phone would show a full-screen advert here between screens.", "You can close this in 2 s"),
        "card_splash.json": full_card(
            "PublisherSplashCard", "Opening advert",
            "A phone would show the publisher's splash advert as the game opens."),
        "card_privacy.json": obj("PublisherPrivacyCard", canvas(30000), [
            obj("Background", [stretch(), image(CARD)]),
            label("Title", "<b>The advert SDK's privacy page</b>", 52, rect([0, 1], [1, 1], [0.5, 1], [0, -40],
                                                                             [-300, 80])),
            # A long page is cut at the frame's edge, clear of the footer.
            obj("Page", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 20], [-240, -380]), comp("RectMask2D")], [
                label("Body", "", 28, stretch(), "#D8DCE6", "UpperLeft")]),
            label("StandIn", "The stored copy of the game's privacy policy. " + STAND_IN, 28,
                  rect([0.5, 0], [0.5, 0], [0.5, 0], [0, BANNER_HEIGHT + 20], [1400, 60]), "#8E96A8"),
            close_button(),
        ]),
        # A native advert: a panel over the game, not the whole screen.
        "card_native.json": obj("PublisherNativeCard", canvas(30000), [
            obj("Panel", [centred([0, 40], [1000, 560]), image(CARD)], [
                label("Badge", "<b>Sponsored</b>", 32, rect([0, 1], [0, 1], [0, 1], [30, -25], [260, 60]),
                      "#FFD75E", "MiddleLeft"),
                label("Title", "<b>Native advert</b>", 56, centred([0, 120], [900, 90])),
                label("Body", "A phone would show a native advert here, drawn to fit the game.", 38,
                      centred([0, -20], [860, 160]), "#D8DCE6"),
                label("StandIn", STAND_IN, 26, rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 30], [900, 70]), "#8E96A8"),
                button("Close", rect([1, 1], [1, 1], [1, 1], [-20, -20], [180, 80]), [0.8, 0.8, 0.82, 0.9],
                       "<color=#101010>Close ✕</color>", 32),
            ])]),
        "card_banner.json": obj("PublisherBannerCard", canvas(30000), [strip(
            "<b>AD</b>  The publisher's banner would run here.  (desktop stand-in, nothing downloaded)")]),
        "house_banner.json": obj("HouseBanner", canvas(20000), [strip(
            "<b>Tenring</b>  House banner: a phone would show a mobile advert in this strip.  (desktop stand-in)")]),
        "house_interstitial.json": full_card(
            "HouseInterstitial", "House interstitial",
            "The mobile-ads plug-in would show a full-screen advert here."),
    }


def strip(caption):
    # It takes no touches: a screen that has not yet moved its controls up loses none of them.
    return obj("Strip", [rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, BANNER_HEIGHT]),
                         image([0.96, 0.78, 0.25, 1], raycastTarget=False)],
               [label("Label", "<color=#1A1A1A>" + caption + "</color>", 36, stretch())])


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

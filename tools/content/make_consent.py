#!/usr/bin/env python3
"""Writes the consent screen's content: the policy pages in English, Russian and Chinese
(assets/policy/*.html), the stored copy of the English page (assets/data/PolicyTextCache.json),
the consent windows' style (assets/data/policy_style.json) and the consent scene
(assets/scenes/consent.json).

Run from the repository root: python3 tools/content/make_consent.py [--out DIR] (default assets/)
The pages are written in the shape the game's converter reads: a body div, a class style sheet,
paragraphs of spans, bulleted lists and links.
"""
import argparse
import json
import os

PAGE_BASE = "https://tenring.github.io/policy/"
CACHE_TIME = "2026-12-25 00:00:00"
STYLE_SHEET = ('.c1{font-weight:700}.c2{font-style:italic}.c3{color:#202124;font-weight:400}'
               '.c4{font-weight:700;font-style:italic}.lst>li:before{content:"\\0025cf  "}')

# Each page: a list of blocks; ("p", [(classes, text or (text, href)), ...]) or ("ul", [item, ...]).
PAGES = {
    "en": [
        ("p", [("c1", "Tenring privacy policy")]),
        ("p", [("c3", "Tenring is a single-player shooting-range game. This page says what the game keeps on "
                      "your machine and what it sends over the network.")]),
        ("p", [("c1", "What the game stores")]),
        ("ul", ["Your settings: the sound, vibration, camera-motion and light switches.",
                "Your progress: coins, the weapons, parts, camouflages and ranges you unlocked, and the parts "
                "fitted to each weapon.",
                "Your quests and how far you got with them.",
                "Whether you accepted this policy."]),
        ("p", [("c3", "All of it is kept in one local "), ("c3", ("SQLite", "https://www.sqlite.org/")),
               ("c3", " file, prefs.sqlite3, in the folder $XDG_DATA_HOME/tenring (by default "
                      "~/.local/share/tenring), or in the folder given with --data-dir.")]),
        ("p", [("c1", "What leaves your machine")]),
        ("p", [("c3", "Nothing, except the download of this page when the game starts before you have accepted "
                      "it. That request carries only what every web request carries: your network address and "
                      # Straight quotes: the page's font draws curly ones at the width of Chinese text.
                      "the program name \"Tenring\". The adverts of the desktop game are stand-ins drawn "
                      "by the game itself and contact no network.")]),
        ("ul", ["No account, no analytics, no advertising identifiers, no tracking.",
                "Nothing is shared with anyone."]),
        ("p", [("c1", "Removing your data")]),
        ("p", [("c3", "Delete the folder named above and everything the game stored is gone. Questions &amp; "
                      "answers about this page: "), ("c3", ("the project page", PAGE_BASE))]),
        ("p", [("c2", "Last updated: 25 December 2026.")]),
    ],
    "ru": [
        ("p", [("c1", "Политика конфиденциальности Tenring")]),
        ("p", [("c3", "Tenring \u2014 одиночная игра-тир. Здесь сказано, что игра хранит на вашем компьютере и что "
                      "она отправляет по сети.")]),
        ("p", [("c1", "Что хранит игра")]),
        ("ul", ["Ваши настройки: переключатели звука, вибрации, движения камеры и света.",
                "Ваш прогресс: монеты, открытые оружие, детали, камуфляжи и тиры, а также детали, "
                "установленные на каждое оружие.",
                "Ваши задания и ход их выполнения.",
                "Приняли ли вы эту политику."]),
        ("p", [("c3", "Всё это хранится в одном локальном файле "), ("c3", ("SQLite", "https://www.sqlite.org/")),
               ("c3", " prefs.sqlite3 в папке $XDG_DATA_HOME/tenring (по умолчанию ~/.local/share/tenring) "
                      "или в папке, заданной ключом --data-dir.")]),
        ("p", [("c1", "Что покидает ваш компьютер")]),
        ("p", [("c3", "Ничего, кроме загрузки этой страницы при запуске игры, пока вы её не приняли. Этот запрос "
                      "несёт только то, что несёт любой веб-запрос: ваш сетевой адрес и имя программы "
                      "\u00abTenring\u00bb. Реклама в настольной игре \u2014 заглушки, которые рисует сама игра; "
                      "они не обращаются к сети.")]),
        ("ul", ["Нет учётной записи, аналитики, рекламных идентификаторов и слежки.",
                "Ничего не передаётся третьим лицам."]),
        ("p", [("c1", "Удаление данных")]),
        ("p", [("c3", "Удалите названную выше папку, и всё, что сохранила игра, исчезнет. Вопросы и ответы об "
                      "этой странице: "), ("c3", ("страница проекта", PAGE_BASE))]),
        ("p", [("c2", "Последнее обновление: 25 декабря 2026 г.")]),
    ],
    "zh": [
        ("p", [("c1", "Tenring 隐私政策")]),
        ("p", [("c3", "Tenring 是一款单人射击场游戏。本页说明游戏在您的电脑上保存什么，以及通过网络发送什么。")]),
        ("p", [("c1", "游戏保存的内容")]),
        ("ul", ["您的设置：声音、振动、镜头移动和灯光开关。",
                "您的进度：金币，已解锁的武器、配件、迷彩和靶场，以及每把武器上安装的配件。",
                "您的任务及其完成进度。",
                "您是否已接受本政策。"]),
        ("p", [("c3", "以上内容都保存在一个本地 "), ("c3", ("SQLite", "https://www.sqlite.org/")),
               ("c3", " 文件 prefs.sqlite3 中，位于 $XDG_DATA_HOME/tenring 文件夹（默认为 "
                      "~/.local/share/tenring），或 --data-dir 指定的文件夹。")]),
        ("p", [("c1", "离开您电脑的内容")]),
        ("p", [("c3", "没有，只有在您接受本政策之前启动游戏时下载本页面。该请求只包含任何网页请求都会包含的信息："
                      "您的网络地址和程序名称“Tenring”。桌面版游戏中的广告是游戏自己绘制的替代品，不会连接网络。")]),
        ("ul", ["没有账户、没有统计分析、没有广告标识符、没有跟踪。",
                "不与任何人共享任何内容。"]),
        ("p", [("c1", "删除您的数据")]),
        ("p", [("c3", "删除上面提到的文件夹，游戏保存的一切就会消失。关于本页面的问题与解答："),
               ("c3", ("项目页面", PAGE_BASE))]),
        ("p", [("c2", "最后更新：2026 年 12 月 25 日。")]),
    ],
}


def span(classes, content):
    if isinstance(content, tuple):
        text, href = content
        return '<span class="%s"><a href="%s">%s</a></span>' % (classes, href, text)
    return '<span class="%s">%s</span>' % (classes, content)


def page_html(lang, blocks):
    body = ['<style type="text/css">%s</style>' % STYLE_SHEET]
    for kind, content in blocks:
        if kind == "p":
            body.append("<p>" + "".join(span(c, t) for c, t in content) + "</p>")
        else:
            body.append('<ul class="lst">' + "".join('<li><span class="c3">%s</span></li>' % item for item in content)
                        + "</ul>")
    return ('<!DOCTYPE html>\n<html lang="%s"><head><meta charset="utf-8"><title>Tenring</title></head>\n'
            '<body><div id="contents">%s</div></body></html>\n' % (lang, "\n".join(body)))


# ---- the consent scene ----

def rect(pos=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def ui(id_, name, components, children=None, active=True):
    o = {"id": id_, "name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(value, size, color="#E8EAED", align="MiddleLeft", raycast=False):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": raycast}}


def image(color="#FFFFFF", sprite="textures/white.json", raycast=True):
    return {"type": "Image", "fields": {"sprite": sprite, "color": color, "raycastTarget": raycast}}


def policy_window(prefix, size, font):
    w, h = size
    p = prefix
    body_h = h - 260
    return ui(p, p, [rect(size=size), image("#1E2430", "textures/white.json", False),
                     {"type": "PolicyWindow", "fields": {
                         "windowImage": {"ref": p}, "headerText": {"ref": p + "Header"},
                         "mainText": {"ref": p + "Main"}, "hrefContainer": {"ref": p + "Main"},
                         "scrollbarBackImage": {"ref": p + "Bar"}, "scrollbarHandleImage": {"ref": p + "Handle"},
                         "agreeButton": {"ref": p + "Agree"}, "checkmarkImage": {"ref": p + "Check"},
                         "agreeText": {"ref": p + "AgreeText"}, "okButton": {"ref": p + "Ok"},
                         "okText": {"ref": p + "OkText"}}}], [
        ui(p + "Header", "Header", [rect((0, -20), (-80, 70), (0, 1), (1, 1), (0.5, 1)),
                                    text("", font + 10, align="MiddleCenter")]),
        ui(p + "Scroll", "Scroll", [rect((-10, -100), (-100, body_h), (0, 1), (1, 1), (0.5, 1)),
                                    image("#161B24"),
                                    {"type": "ScrollRect", "fields": {"content": {"ref": p + "Main"},
                                                                      "viewport": {"ref": p + "View"},
                                                                      "horizontal": False, "vertical": True,
                                                                      "verticalScrollbar": {"ref": p + "Bar"}}}], [
            ui(p + "View", "Viewport", [rect((0, 0), (-30, -20), (0, 0), (1, 1)), {"type": "RectMask2D"}], [
                ui(p + "Main", "MainText", [rect((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1)),
                                            text("", font, align="UpperLeft", raycast=True),
                                            {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}},
                                            {"type": "HypertextContainer"}])]),
        ]),
        ui(p + "Bar", "Scrollbar", [rect((-40, -100), (24, body_h), (1, 1), (1, 1), (0.5, 1)), image("#2E3645"),
                                    {"type": "Scrollbar", "fields": {"handleRect": {"ref": p + "Handle"},
                                                                     "direction": "BottomToTop"}}], [
            ui(p + "Handle", "Handle", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image("#8A96A8")])]),
        ui(p + "Agree", "AgreeButton", [rect((40, 50), (64, 64), (0, 0), (0, 0), (0, 0)), image("#FFFFFF"),
                                        {"type": "Button"}], [
            ui(p + "Frame", "Frame", [rect((0, 0), (-8, -8), (0, 0), (1, 1)), image("#161B24", raycast=False)]),
            ui(p + "Check", "Checkmark", [rect((0, 0), (-20, -20), (0, 0), (1, 1)), image("#5BB974", raycast=False)])]),
        ui(p + "AgreeText", "AgreeText", [rect((124, 50), (w - 560, 64), (0, 0), (0, 0), (0, 0)),
                                          text("", font)]),
        ui(p + "Ok", "OkButton", [rect((-40, 40), (300, 84), (1, 0), (1, 0), (1, 0)), image("#1A73E8"),
                                  {"type": "Button"}], [
            ui(p + "OkText", "OkText", [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                        text("", font + 4, "#FFFFFF", "MiddleCenter")])]),
    ], active=False)


def error_window(prefix, size, font):
    w, h = size
    p = prefix
    return ui(p, p, [rect(size=size), image("#1E2430", "textures/white.json", False),
                     {"type": "PolicyWindow", "fields": {"windowImage": {"ref": p}, "mainText": {"ref": p + "Main"},
                                                          "okButton": {"ref": p + "Ok"},
                                                          "okText": {"ref": p + "OkText"}}}], [
        ui(p + "Main", "MainText", [rect((0, 60), (-100, -200), (0, 0), (1, 1)),
                                    text("", font + 4, align="MiddleCenter")]),
        ui(p + "Ok", "OkButton", [rect((0, 40), (360, 84), (0.5, 0), (0.5, 0), (0.5, 0)), image("#1A73E8"),
                                  {"type": "Button"}], [
            ui(p + "OkText", "OkText", [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                        text("", font + 4, "#FFFFFF", "MiddleCenter")])]),
    ], active=False)


def consent_scene():
    langs = ["EN", "RU", "ZH"]
    canvas = ui("canvas", "ConsentCanvas", [rect(size=(1920, 1080)), {"type": "Canvas", "fields": {}}], [
        ui("background", "Background", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image("#0E1117", raycast=False)]),
        policy_window("WindowLandscape", (1500, 960), 30),
        error_window("ErrorLandscape", (1000, 560), 30),
        policy_window("WindowPortrait", (1000, 1800), 28),
        error_window("ErrorPortrait", (940, 700), 32),
        ui("spinner", "Loading", [rect((0, 0), (120, 120)), image("#1A73E8", "textures/disc.json", False)]),
        ui("overlay", "Overlay", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image("#10141A", raycast=False)]),
    ])
    manager = {"id": "consent", "name": "Consent", "components": [
        {"type": "DocLoader", "fields": {"hyperlinkColor": "#8AB4F8"}},
        {"type": "PolicyView", "fields": {
            "overlayImage": {"ref": "overlay"}, "transitionsDuration": 0.4, "loadingImage": {"ref": "spinner"},
            "loadingDeltaRotation": -6, "windowLandscape": {"ref": "WindowLandscape"},
            "errorLandscape": {"ref": "ErrorLandscape"}, "windowPortrait": {"ref": "WindowPortrait"},
            "errorPortrait": {"ref": "ErrorPortrait"}, "styles": ["data/policy_style.json"]}},
        {"type": "PolicyManager", "fields": {
            "docLoader": {"ref": "consent"}, "view": {"ref": "consent"}, "viewOrientation": "Landscape",
            "orientationFromScreen": True, "accountIndex": 0,
            "accountDatas": [{"name": "Tenring", "package": "com.tarnwick.tenring", "viewStyleIndex": 0,
                              "policyLanguages": langs, "neededLanguages": [1, 1, 1],
                              "localUrls": [PAGE_BASE + l.lower() + ".html" for l in langs]}]}}]}
    return {"name": "consent", "objects": [manager, canvas]}


STYLE = {"type": "PolicyViewStyle", "fields": {
    "windowImageSprite": "textures/white.json", "loadingSprite": "textures/disc.json", "textFont": "DejaVu Sans",
    "headerTextColor": "#FFFFFF", "mainTextColor": "#E8EAED", "hypertextColor": "#8AB4F8",
    "scrollbarBackSprite": "textures/white.json", "scrollbarHandleSprite": "textures/white.json",
    "agreeButtonSprite": "textures/white.json", "checkmarkSprite": "textures/white.json",
    "agreeTextColor": "#E8EAED", "okButtonSprite": "textures/white.json", "okTextColor": "#FFFFFF"}}


def write(out, rel, text_):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default="assets")
    args = parser.parse_args()
    pages = {lang: page_html(lang, blocks) for lang, blocks in PAGES.items()}
    for lang, html in pages.items():
        write(args.out, "policy/%s.html" % lang, html)
    cache = {"type": "PolicyTextCache", "fields": {"lastUpdateTime": CACHE_TIME, "textData": pages["en"]}}
    write(args.out, "data/PolicyTextCache.json", json.dumps(cache, ensure_ascii=False, indent=1) + "\n")
    write(args.out, "data/policy_style.json", json.dumps(STYLE, indent=1) + "\n")
    write(args.out, "scenes/consent.json", json.dumps(consent_scene(), indent=1) + "\n")


if __name__ == "__main__":
    main()

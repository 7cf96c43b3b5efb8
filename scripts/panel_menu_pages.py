#!/usr/bin/env python3
"""Writes the panel menu's credits, tutorial, settings, controls, play options and statistics
panels into assets/scenes/Menu.json.

The words and pictures come from game/menu/menu_pages.cpp and .h, the touch menu's own, and the
settings' and controls' words from their screens' models (game/screens/settings_model.cpp,
game/menu/controls_texts.h), so both menus say the same. Those name their words by string-table
keys: every label and button gets its key ("key", "textKey") and, as its text, the English words
of assets/lang/en.json, so the scene reads as English and the game shows the player's language.
Run it after changing them or the English table (--root names another tree than the one the
script is in):
    python3 scripts/panel_menu_pages.py
It replaces the panels "Credits", "Tutorial1".., "Settings", "PlayOptions1", "PlayOptions2",
"Controls" and "Statistics", lays out the main
panel's seven buttons with the statistics, the daily level and "My levels" in a row of three
under them, and gives the level pages' "Menu" buttons their key. With --check it writes
nothing and fails, naming the first panel that differs, when the scene is not what it would
write: a hand edit of these panels is lost at the next run unless it is made here too.
"""
import argparse, json, os, re, sys

ap = argparse.ArgumentParser(description="Writes the panel menu's pages into assets/scenes/Menu.json.")
ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                help="the repository's root (default: the one this script is in)")
ap.add_argument("--check", action="store_true",
                help="write nothing; exit 1 naming the first panel the scene has not as written here")
args = ap.parse_args()
os.chdir(args.root)

src = open('game/menu/menu_pages.cpp').read()
credits = re.findall(r'CreditsEntry\{"([^"]*)", "([^"]*)"\}', src)
team = re.findall(r'CreditsRole\{"([^"]*)", "([^"]*)"\}', src)
def arr(name):
    body = src[src.index('constexpr std::array %s{' % name):]
    body = body[:body.index('};')]
    return re.findall(r'TutorialLine\{"([^"]*)", "([^"]*)", "([^"]*)"\}', body)
pages = re.findall(r'TutorialPage\{"([^"]*)", (\w+),\s*"([^"]*)", "([^"]*)"\}', src)
hs = open('game/menu/menu_pages.h').read()
controlKeys = dict(re.findall(r'(k\w+) = "([^"]*)"', open('game/menu/controls_texts.h').read()))
# The settings' rows name their words in the screen's model, as a key or a controls_texts.h name.
settingsSrc = open('game/screens/settings_model.cpp').read()
settingRows = {i: controlKeys[k[len('controls_text::'):]] if k.startswith('controls_text::') else k.strip('"')
               for i, k in re.findall(r'SettingRow\{Setting::\w+, SettingKind::\w+, "(\w+)", ([\w:]+|"[^"]*")\}', settingsSrc)}
settingsTitle = re.search(r'kTitle = "([^"]*)"', settingsSrc).group(1)
# "Play it your way": its title, pages and rows (option, kind, id, words, page) from its model.
playSrc = open('game/screens/play_options_model.cpp').read()
playTitle = re.search(r'kTitle = "([^"]*)"', playSrc).group(1)
playPages = re.findall(r'"(play\.page\d)"', playSrc)
playRows = re.findall(r'PlayOptionRow\{PlayOption::\w+,\s*SettingKind::(\w+),\s*"(\w+)",\s*"([^"]*)",\s*(\d)\}',
                      playSrc)
# The statistics' rows (id, words) from their screen's model.
statRows = re.findall(r'\{StatRow::\w+, "(\w+)", "([^"]*)"\}', open('game/screens/stats_model.cpp').read())
title = re.search(r'kTitle = "([^"]*)"', hs).group(1)
line = re.search(r'kLine = "([^"]*)"', hs).group(1)
en = json.load(open('assets/lang/en.json'))
def control(name):
    """The English words of a controls screen's text, by its name in controls_texts.h."""
    return en[controlKeys[name]]
INK = "#3b1a4a"; TITLE = "#8c29a0"; SOFT = "#5c3d73"

def label(name, pos, size, text, fs, color=INK, bold=True, align="MiddleLeft", key=None, fit=None):
    # Words of another language are longer: they shrink into the label rather than spill. Labels
    # of one `fit` group shrink together, so a row of them keeps one size.
    c = {"type": "Label", "text": en[key] if key else text, "size": size, "fontSize": fs,
         "color": color, "alignment": align, "wordWrap": True, "shrinkToFit": True}
    if fit: c["fitGroup"] = fit
    if key: c["key"] = key
    if not bold: c["font"] = "DejaVu Sans"
    return {"name": name, "position": pos, "components": [c]}

def words(c, text, key, fit=None):
    """A button's text: the English words of `key` with the key, or `text` as it is; buttons of
    one `fit` group shrink their words together."""
    c["text"] = en[key] if key else text
    if key: c["textKey"] = key
    c["shrinkToFit"] = True
    if fit: c["fitGroup"] = fit
    return c

def button(path, name, pos, size, text, show, hide, key=None, select=None, fit=None):
    """A button that shows `show` and hides `hide`; a way back names, as `select`, the button
    of `show` that opened the panel it leaves, and the keys' highlight goes there."""
    switch = {"type": "PanelSwitch", "Show": show, "Hide": hide}
    if select: switch["Select"] = select
    return {"name": name, "position": pos, "components": [
        words({"type": "Button", "size": size, "picture": "panel_button",
               "highlightPicture": "panel_button_highlight", "fontSize": 44,
               "textColor": "#ffffff",
               "onClick": [{"target": path + "/" + name, "component": "PanelSwitch", "method": "Switch"}]},
              text, key, fit),
        switch]}

def nav(path, names):
    return {"type": "ArrowDetect", "countColumns": len(names), "countRows": 1,
            "Buttons": [path + "/" + n for n in names], "FreshPressOnly": True}

objs = []
# Credits: a card with the title inside its frame, the team's roles side by side under it, then
# the libraries in two columns, and a button back to the main panel.
path = "PanelMenu/Credits"
kids = [{"name": "Card", "components": [{"type": "Panel", "size": [1800, 760], "picture": "panel_menu"}]},
        label("Title", [0, 264], [1400, 80], title, 64, TITLE, True, "MiddleCenter"),
        label("Line", [0, 108], [1400, 50], None, 32, SOFT, False, "MiddleCenter", line)]
for i, (role, who) in enumerate(team):
    x = round(520 * (i - (len(team) - 1) / 2))
    kids.append(label("Role%d" % (i + 1), [x, 200], [470, 44], None, 32, INK, True, "MiddleCenter", role,
                      "credits.roles"))
    kids.append(label("Team%d" % (i + 1), [x, 160], [470, 36], None, 26, SOFT, False, "MiddleCenter", who))
half = (len(credits) + 1) // 2
for i, (n, l) in enumerate(credits):
    x, w = (-360, 760) if i < half else (420, 720)
    y = 54 - 72 * (i % half)
    kids.append(label("Name%d" % (i + 1), [x, y], [w, 44], n, 30))
    kids.append(label("Licence%d" % (i + 1), [x, y - 31], [w, 36], None, 24, SOFT, False, key=l))
kids.append(button(path, "Back", [0, -266], [260, 90], None, "PanelMenu/MainPanel", path, "menu.back",
                   "PanelMenu/MainPanel/Credits"))
objs.append({"name": "Credits", "active": False, "position": [0, -40], "components": [nav(path, ["Back"])], "children": kids})

# The tutorial: one panel a page, each with Menu, and < > to the pages either side with the page
# number between them; a TutorialPager turns them with the keys.
for p, (ptitle, arrname, footer, picture) in enumerate(pages, start=1):
    path = "PanelMenu/Tutorial%d" % p
    lines = arr(arrname)
    kids = [{"name": "Card", "components": [{"type": "Panel", "size": [1720, 860], "picture": "panel_menu"}]},
            label("Title", [0, 305], [1500, 76], None, 56, TITLE, True, "MiddleCenter", ptitle)]
    two = len(lines) > 4
    per = (len(lines) + 1) // 2 if two else len(lines)
    colw = 700 if two else (900 if picture else 1400)
    rowh = min(150, 470 / per)
    left = -700
    for i, (pic, head, text) in enumerate(lines):
        col = 0 if i < per else 1
        x0 = left + col * (colw + 40)
        ytop = 250 - rowh * (i % per)
        tx = x0
        if pic:
            kids.append({"name": "Picture%d" % (i + 1), "position": [x0 + 60, ytop - 60],
                         "components": [{"type": "Panel", "size": [120, 120], "picture": pic}]})
            tx = x0 + 140
        w = x0 + colw - tx
        kids.append(label("Heading%d" % (i + 1), [tx + w / 2, ytop - 22], [w, 48], None, 40, key=head))
        kids.append(label("Text%d" % (i + 1), [tx + w / 2, ytop - 88], [w, 84], None, 30, SOFT, False, "UpperLeft", text))
    if picture:
        kids.append({"name": "Picture", "position": [500, 40],
                     "components": [{"type": "Panel", "size": [520, 410], "picture": picture}]})
    if footer:
        kids.append(label("Footer", [0, -240], [1500, 50], None, 32, INK, False, "MiddleCenter", footer))
    pager = {"type": "TutorialPager"}
    kids.append(button(path, "Back", [-560, -340], [260, 100], None, "PanelMenu/MainPanel", path, "menu.back",
                       "PanelMenu/MainPanel/Tutorial"))
    if p > 1:
        kids.append(button(path, "Prev", [-220, -340], [140, 100], "<", "PanelMenu/Tutorial%d" % (p - 1), path))
        pager["Prev"] = path + "/Prev"
    if p < len(pages):
        kids.append(button(path, "Next", [220, -340], [140, 100], ">", "PanelMenu/Tutorial%d" % (p + 1), path))
        pager["Next"] = path + "/Next"
    pager["Close"] = path + "/Back"
    kids.append(label("Page", [0, -340], [200, 100], "%d/%d" % (p, len(pages)), 48, INK, True, "MiddleCenter"))
    objs.append({"name": "Tutorial%d" % p, "active": False, "position": [0, -60], "components": [pager], "children": kids})

# Settings: two volumes with - and + either side of the value, two switches, the language with
# < and > either side of its name, and back. The SettingsPanel on the panel does the changes and
# keeps the values, the switches and the language shown.
path = "PanelMenu/Settings"
def action(name, pos, size, text, method, fs=44, fit=None):
    return {"name": name, "position": pos, "components": [
        words({"type": "Button", "size": size, "picture": "panel_button",
               "highlightPicture": "panel_button_highlight", "fontSize": fs,
               "textColor": "#ffffff",
               "onClick": [{"target": path, "component": "SettingsPanel", "method": method}]},
              text, None, fit)]}
kids = [{"name": "Card", "components": [{"type": "Panel", "size": [1400, 860], "picture": "panel_menu"}]},
        label("Title", [0, 312], [1200, 80], None, 64, TITLE, True, "MiddleCenter", settingsTitle)]
for y, key, name in ((212, "Effects", settingRows["effects"]), (112, "Music", settingRows["music"])):
    kids.append(label(key + "Name", [-250, y], [580, 96], None, 48, key=name, fit="settings.names"))
    kids.append(action(key + "Down", [180, y], [120, 96], "\u2212", key + "Down", 56))
    kids.append(label(key + "Value", [340, y], [180, 96], "100%", 48, INK, True, "MiddleCenter"))
    kids.append(action(key + "Up", [500, y], [120, 96], "+", key + "Up", 56))
# The switches' words are set by the SettingsPanel, which knows whether they are on.
kids.append(action("Fullscreen", [-300, 12], [560, 96], "Fullscreen: Off", "ToggleFullscreen",
                   fit="settings.switches"))
kids.append(action("ReduceMotion", [300, 12], [560, 96], "Reduce motion: Off", "ToggleReduceMotion",
                   fit="settings.switches"))
kids.append(label("LanguageName", [-310, -88], [460, 96], None, 48, key=settingRows["language"], fit="settings.names"))
kids.append(action("LanguagePrev", [40, -88], [120, 96], "<", "LanguagePrev", 56))
kids.append(label("LanguageValue", [270, -88], [320, 96], en["settings.system"], 48, INK, True, "MiddleCenter"))
kids.append(action("LanguageNext", [500, -88], [120, 96], ">", "LanguageNext", 56))
# The two screens of their own side by side, as the switches are, and the way back under them.
kids.append(button(path, "Controls", [-300, -188], [560, 96], None, "PanelMenu/Controls", path, settingRows["controls"],
                   fit="settings.links"))
kids.append(button(path, "PlayOptions", [300, -188], [560, 96], None, "PanelMenu/PlayOptions1", path,
                   settingRows["playOptions"], fit="settings.links"))
kids.append(button(path, "Back", [0, -296], [300, 90], None, "PanelMenu/MainPanel", path, "menu.back",
                   "PanelMenu/MainPanel/Settings", "settings.links"))
grid = ["EffectsDown", "EffectsUp", "MusicDown", "MusicUp", "Fullscreen", "ReduceMotion",
        "LanguagePrev", "LanguageNext", "Controls", "PlayOptions", "Back", "Back"]
nav2 = nav(path, grid)
nav2["countColumns"], nav2["countRows"] = 2, 6
panel = {"type": "SettingsPanel", "EffectsValue": path + "/EffectsValue", "MusicValue": path + "/MusicValue",
         "FullscreenButton": path + "/Fullscreen", "ReduceMotionButton": path + "/ReduceMotion",
         "LanguageValue": path + "/LanguageValue", "ControlsButton": path + "/Controls",
         "PlayOptionsButton": path + "/PlayOptions"}
objs.append({"name": "Settings", "active": False, "position": [0, -40], "components": [nav2, panel], "children": kids})

# Play it your way: two pages of rows, each a name and at its right "-" value "+", "<" choice ">"
# or one wide button that says "On" or "Off"; at the foot the way to the other page and the way
# back to the settings, which the back keys press too. The PlayOptionsPanel of a page does the
# changes and keeps its values, its heading and the way to the other page shown.
def playAction(path, name, pos, size, text, method, fs=56, fit=None):
    return {"name": name, "position": pos, "components": [
        words({"type": "Button", "size": size, "picture": "panel_button",
               "highlightPicture": "panel_button_highlight", "fontSize": fs,
               "textColor": "#ffffff",
               "onClick": [{"target": path, "component": "PlayOptionsPanel", "method": method}]},
              text, None, fit)]}
def playValue(kind, o):
    """The English words a row shows with every option off, as the model writes them."""
    if kind == "toggle": return en["settings.off"]
    return {"switch": en["settings.off"], "scan": en["play.seconds"].replace("{0}", "1").replace("{1}", "5"),
            "coolDown": en["settings.off"], "fireOn": en["play.press"], "gameSpeed": "100%",
            "clock": en["play.clockNormal"], "textSize": "100%"}[o]
for page in range(len(playPages)):
    path = "PanelMenu/PlayOptions%d" % (page + 1)
    other = "PanelMenu/PlayOptions%d" % (2 - page)
    heading = "%s  %d/%d" % (en[playPages[page]], page + 1, len(playPages))
    turn = en[playPages[1]] + " \u2192" if page == 0 else "\u2190 " + en[playPages[0]]
    kids = [{"name": "Card", "components": [{"type": "Panel", "size": [1400, 860], "picture": "panel_menu"}]},
            label("Title", [0, 318], [1200, 64], None, 52, TITLE, True, "MiddleCenter", playTitle),
            label("PageHeading", [0, 266], [1200, 40], heading, 34, SOFT, True, "MiddleCenter")]
    panel = {"type": "PlayOptionsPanel", "Page": page, "PageHeading": path + "/PageHeading",
             "TurnButton": path + "/Turn"}
    grid = []
    rows = [r for r in playRows if int(r[3]) == page]
    for i, (kind, o, key, _) in enumerate(rows):
        y = 194 - 78 * i
        Id = o[0].upper() + o[1:]
        kids.append(label(Id + "Name", [-330, y], [520, 72], None, 44, key=key, fit="play.names"))
        if kind == "toggle":
            kids.append(playAction(path, Id, [250, y], [590, 72], playValue(kind, o), "Toggle" + Id, 40,
                                   "play.toggles"))
            panel[Id + "Button"] = path + "/" + Id
            grid += [Id, Id]
            continue
        back, on = ("Down", "Up") if kind == "stepper" else ("Prev", "Next")
        kids.append(playAction(path, Id + back, [10, y], [110, 72], "\u2212" if kind == "stepper" else "<", Id + back))
        kids.append(label(Id + "Value", [250, y], [340, 72], playValue(kind, o), 44, INK, True, "MiddleCenter"))
        kids.append(playAction(path, Id + on, [490, y], [110, 72], "+" if kind == "stepper" else ">", Id + on))
        panel[Id + "Value"] = path + "/" + Id + "Value"
        grid += [Id + back, Id + on]
    kids.append(button(path, "Turn", [-170, -294], [560, 86], turn, other, path, None, other + "/Turn", "play.foot"))
    kids.append(button(path, "Back", [330, -294], [300, 86], None, "PanelMenu/Settings", path, controlKeys["kReturn"],
                       "PanelMenu/Settings/PlayOptions", "play.foot"))
    navp = nav(path, grid + ["Turn", "Back"])
    navp["countColumns"], navp["countRows"] = 2, len(grid) // 2 + 1
    navp["BackKeyPresses"] = path + "/Back"
    objs.append({"name": "PlayOptions%d" % (page + 1), "active": False, "position": [0, -40],
                 "components": [navp, panel], "children": kids})

# Controls: fire, pause and back in rows, the keyboard, pad and remote in columns, each slot a
# button that listens for its new key; the last outcome under them, then reset and the way back
# to the settings. The ControlsPanel keeps every word and key shown, in the language in use; the
# words here are the English ones, by the keys game/menu/controls_texts.h names.
path = "PanelMenu/Controls"
def slot(name, pos, text, method, fit, size=(260, 84), fs=38):
    return {"name": name, "position": pos, "components": [
        {"type": "Button", "size": list(size), "picture": "panel_button",
         "highlightPicture": "panel_button_highlight", "text": text, "fontSize": fs,
         "textColor": "#ffffff", "shrinkToFit": True, "fitGroup": fit,
         "onClick": [{"target": path, "component": "ControlsPanel", "method": method}]}]}
columns = [("Keyboard", "kKeyboard", -150), ("Pad", "kPad", 130), ("Remote", "kRemote", 410)]
rows = [("Fire", "kFire", 112), ("Pause", "kPause", 20), ("Back", "kBack", -72)]
kids = [{"name": "Card", "components": [{"type": "Panel", "size": [1400, 760], "picture": "panel_menu"}]},
        label("Title", [0, 262], [1200, 80], control("kTitle"), 64, TITLE, True, "MiddleCenter")]
wordNames = ["Title"]
for key, w, x in columns:
    kids.append(label(key + "Heading", [x, 192], [260, 60], control(w), 40, INK, True, "MiddleCenter",
                      fit="controls.devices"))
    wordNames.append(key + "Heading")
slots = []
for act, w, y in rows:
    kids.append(label(act + "Name", [-420, y], [240, 84], control(w), 44, fit="controls.actions"))
    wordNames.append(act + "Name")
    for dev, _, x in columns:
        kids.append(slot(act + dev, [x, y], "", act + dev, "controls.slots"))
        slots.append(act + dev)
kids.append(label("Message", [0, -156], [1160, 56], control("kHint"), 34, INK, True, "MiddleCenter"))
kids.append(slot("Reset", [-170, -246], control("kReset"), "ResetToDefaults", "controls.foot", (440, 90), 38))
kids.append(button(path, "Return", [230, -246], [280, 90], control("kReturn"), "PanelMenu/Settings", path,
                   None, "PanelMenu/Settings/Controls", "controls.foot"))
nav3 = nav(path, slots + ["Reset", "Reset", "Return"])
nav3["countColumns"], nav3["countRows"] = 3, 4
panel = {"type": "ControlsPanel", "Slots": [path + "/" + n for n in slots], "Message": path + "/Message",
         "Words": [path + "/" + n for n in wordNames], "ResetButton": path + "/Reset",
         "ReturnButton": path + "/Return"}
objs.append({"name": "Controls", "active": False, "position": [0, -40], "components": [nav3, panel], "children": kids})

# Statistics: a card of rows, each a name at the left and its value at the right, and the way
# back to the main panel, which the back keys press too. The StatsPanel fills the values each
# time the panel shows.
path = "PanelMenu/Statistics"
kids = [{"name": "Card", "components": [{"type": "Panel", "size": [1400, 860], "picture": "panel_menu"}]},
        label("Title", [0, 300], [1200, 72], None, 60, TITLE, True, "MiddleCenter", "stats.title")]
values = []
for i, (sid, key) in enumerate(statRows):
    y = 222 - 56 * i
    Id = sid[0].upper() + sid[1:]
    kids.append(label(Id + "Name", [-190, y], [780, 54], None, 38, key=key, fit="stats.names"))
    kids.append(label(Id + "Value", [400, y], [360, 54], "0", 38, INK, True, "MiddleRight", fit="stats.values"))
    values.append(path + "/" + Id + "Value")
kids.append(button(path, "Back", [0, -310], [300, 72], None, "PanelMenu/MainPanel", path, "menu.back",
                   "PanelMenu/MainPanel/Statistics"))
navs = nav(path, ["Back"])
navs["BackKeyPresses"] = path + "/Back"
objs.append({"name": "Statistics", "active": False, "position": [0, -40],
             "components": [navs, {"type": "StatsPanel", "Values": values}], "children": kids})

p = 'assets/scenes/Menu.json'
before = open(p, encoding='utf-8').read()
d = json.loads(before)
pm = [o for o in d['objects'] if o['name'] == 'PanelMenu'][0]
pm['children'] = [c for c in pm['children'] if not (c['name'] in ('Credits', 'Settings', 'Controls', 'Statistics') or c['name'].startswith('Tutorial')
                                                    or c['name'].startswith('PlayOptions'))]
mp = [c for c in pm['children'] if c['name'] == 'MainPanel'][0]
old = {c['name']: c for c in mp['children']}
def mainButton(name, text, show):
    return {"name": name, "components": [
        {"type": "Button", "size": [420, 96], "picture": "panel_button",
         "highlightPicture": "panel_button_highlight", "text": text, "fontSize": 44,
         "textColor": "#ffffff",
         "onClick": [{"target": "PanelMenu/MainPanel/" + name, "component": "PanelSwitch", "method": "Switch"}]},
        {"type": "PanelSwitch", "Show": show, "Hide": "PanelMenu/MainPanel"}]}
order = [old["NewGame"], old["Levels"], old.get("Tutorial") or mainButton("Tutorial", "How to play", "PanelMenu/Tutorial1"),
         old.get("Credits") or mainButton("Credits", "Credits", "PanelMenu/Credits"),
         old.get("Settings") or mainButton("Settings", "Settings", "PanelMenu/Settings"), old["Store"], old["Quit"]]
keys = {"NewGame": "menu.newGame", "Levels": "menu.levels", "Tutorial": "menu.tutorial",
        "Credits": "menu.credits", "Settings": "menu.settings", "Store": "menu.store", "Quit": "menu.quit"}
for i, b in enumerate(order):
    b["position"] = [0, 246 - 82 * i]  # seven buttons inside the card, a row of two under them
    b["components"][0]["size"] = [440, 72]
    words(b["components"][0], None, keys[b["name"]])
# The statistics, the daily level and the player's own levels, side by side under the seven; the daily level's button
# says itself whether it is ready ("Preparing…" while not, when it opens nothing).
stats = mainButton("Statistics", None, "PanelMenu/Statistics")
stats["position"] = [-285, -345]
stats["components"][0]["size"] = [270, 66]
words(stats["components"][0], None, "stats.menu", "main.extras")
daily = {"name": "Daily", "position": [0, -345], "components": [
    words({"type": "Button", "size": [270, 66], "picture": "panel_button",
           "highlightPicture": "panel_button_highlight", "fontSize": 44, "textColor": "#ffffff",
           "onClick": [{"target": "PanelMenu/MainPanel/Daily", "component": "DailyButton", "method": "OpenDaily"}]},
          en["stats.dailyPreparing"], None, "main.extras"),
    {"type": "DailyButton"}]}
# The player's own levels: a page of its own (scene MyLevels), at the end of that row.
myLevels = {"name": "MyLevels", "position": [285, -345], "components": [
    words({"type": "Button", "size": [270, 66], "picture": "panel_button",
           "highlightPicture": "panel_button_highlight", "fontSize": 44, "textColor": "#ffffff",
           "onClick": [{"target": "PanelMenu/MainPanel/MyLevels", "component": "MyLevelsButton", "method": "Open"}]},
          None, "custom.menu", "main.extras"),
    {"type": "MyLevelsButton"}]}
# Each level page's "Best runs" button at the end of its last row: it turns watching on and
# off (LevelsButtons.ToggleWatch); the page number moves over to make room. The level button
# template gets the badge it shows while watching.
for page in pm['children']:
    if page['name'].startswith('LevelsPage'):
        for c in page.get('children', []):
            if c['name'] == 'Back':
                words(c['components'][0], None, "menu.back")
        path = "PanelMenu/" + page['name']
        kids = [c for c in page['children'] if c['name'] != 'Watch']
        for c in kids:
            if c['name'] == 'Page':
                c['position'] = [310, -270]
                c['components'][0]['size'] = [80, 100]
                c['components'][0]['shrinkToFit'] = True
        watch = {"name": "Watch", "position": [180, -270], "components": [
            words({"type": "Button", "size": [170, 100], "picture": "panel_button",
                   "highlightPicture": "panel_button_highlight", "fontSize": 36,
                   "textColor": "#ffffff",
                   "onClick": [{"target": path, "component": "LevelsButtons", "method": "ToggleWatch"}]},
                  en["replay.watchBest"], "replay.watchBest", "levels.watch")]}
        page['children'] = kids[:-1] + [watch] + kids[-1:] if kids and kids[-1]['name'] == 'Page' else kids + [watch]
        for comp in page['components']:
            if comp['type'] == 'LevelsButtons':
                comp['ButtonsStatic'] = [b for b in comp['ButtonsStatic'] if not b.endswith('/Watch')] + [path + "/Watch"]
tpl = [t for t in d['templates'] if t['name'] == 'LevelButton'][0]
tpl['children'] = [c for c in tpl['children'] if c['name'] != 'Watch'] + [
    {"name": "Watch", "active": False, "position": [44, 44], "components": [
        {"type": "Panel", "size": [52, 52], "picture": "menu_button_next"}]}]
# The card reaches further down than the seven need, for the row of two; its top stays under
# the title.
card = {"name": "Card", "position": [0, -50],
        "components": [{"type": "Panel", "size": [1000, 860], "picture": "panel_menu"}]}
mp['children'] = [card] + order + [stats, daily, myLevels]
mp['components'] = [c for c in mp['components'] if c['type'] != 'Panel']
for c in mp['components']:
    if c['type'] == 'ArrowDetect':
        # One column in reading order: down from the statistics goes on to the daily level.
        c['countColumns'], c['countRows'] = 1, len(order) + 3
        c['Buttons'] = ["PanelMenu/MainPanel/" + b["name"] for b in order] + [
            "PanelMenu/MainPanel/Statistics", "PanelMenu/MainPanel/Daily",
            "PanelMenu/MainPanel/MyLevels"]
pm['children'].extend(objs)
after = json.dumps(d, indent=1, ensure_ascii=False) + '\n'

def firstDifference(old, new):
    """The path of the first panel of the menu (and the first of its children) that differs."""
    oldPm = [o for o in old['objects'] if o['name'] == 'PanelMenu'][0]
    oldNames = [c['name'] for c in oldPm['children']]
    newNames = [c['name'] for c in pm['children']]
    for i, c in enumerate(pm['children']):
        if i >= len(oldNames) or oldNames[i] != c['name']:
            return "PanelMenu/%s (the scene has %s there)" % (
                c['name'], oldNames[i] if i < len(oldNames) else "no panel")
        o = oldPm['children'][i]
        if o == c: continue
        oldKids = {k['name']: k for k in o.get('children', [])}
        for k in c.get('children', []):
            if oldKids.get(k['name']) != k:
                return "PanelMenu/%s (its %s)" % (c['name'], k['name'])
        return "PanelMenu/%s" % c['name']
    if len(oldNames) > len(newNames):
        return "PanelMenu/%s (not written here)" % oldNames[len(newNames)]
    return "the layout of the file"

if args.check:
    if before != after:
        print("%s: %s differs from what scripts/panel_menu_pages.py writes" % (p, firstDifference(json.loads(before), d)))
        sys.exit(1)
else:
    open(p, 'w', encoding='utf-8').write(after)

#!/usr/bin/env python3
"""Plays Candy Beam in a window under Xvfb by one key only (space, sent with xdotool): the main
menu's New game, Level 1 to its win panel, next, Level 2, a long hold to pause, the pause
screen's Menu, and the main menu's Quit. Where the highlight is, is read off screenshots (xwd):
the gold of the highlight frame around a button. Needs Xvfb, xdotool and xwd (Debian packages
xvfb, xdotool and x11-apps). Writes its screenshots, the game's output and a log into OUT
(default /tmp/one-switch-window); exits 0 when the game was played through and quit.
    scripts/one_switch_window.py [--build DIR] [--out OUT] [--display :77]
"""
import argparse, os, shutil, struct, subprocess, sys, time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
sys.path.insert(0, os.path.join(ROOT, 'scripts')); import colour_sim as cs

ap = argparse.ArgumentParser(description='Plays the game in a window by the space key only.')
ap.add_argument('--build', default=os.path.join(ROOT, 'build'), help='the build folder (default: build)')
ap.add_argument('--out', default='/tmp/one-switch-window', help='where the pictures and logs go')
ap.add_argument('--display', default=':77', help='the Xvfb display to start')
args = ap.parse_args()
DISPLAY = args.display; OUT = os.path.abspath(args.out); DATA = OUT + '/data'
env = dict(os.environ, DISPLAY=DISPLAY, SDL_AUDIODRIVER='dummy')
def say(*a):
    line = '%7.2f ' % (time.time() - T0) + ' '.join(str(x) for x in a)
    print(line); log.write(line + '\n'); log.flush()

def shot():
    raw = subprocess.run(['xwd', '-root', '-silent', '-display', DISPLAY], capture_output=True).stdout
    h = struct.unpack('>25I', raw[:100])
    hsize, w, ht, bpl, ncol = h[0], h[4], h[5], h[12], h[19]
    data = raw[hsize + ncol * 12:]
    return w, ht, bpl, data

def rgb(s, x, y):
    w, h, bpl, d = s; i = y * bpl + x * 4
    return d[i + 2], d[i + 1], d[i]

def gold(s, box):
    x0, y0, x1, y1 = box; n = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            r, g, b = rgb(s, x, y)
            if r > 235 and 190 < g < 230 and b < 110: n += 1
    return n

def save(s, name):
    w, h, bpl, d = s
    rows = [bytes(b for x in range(w) for b in (d[y*bpl+x*4+2], d[y*bpl+x*4+1], d[y*bpl+x*4])) for y in range(h)]
    cs.write_png(OUT + '/' + name + '.png', w, h, rows)
    say('saved', name)

def press(hold=0.12):
    subprocess.run(['xdotool', 'keydown', 'space'], env=env); time.sleep(hold)
    subprocess.run(['xdotool', 'keyup', 'space'], env=env)
    say('space', 'held %.2fs' % hold)

def wait_for(box, name, timeout, need=12):
    """Waits until the highlight's gold stands in `box`; True when it did."""
    end = time.time() + timeout
    while time.time() < end:
        s = shot()
        if gold(s, box) >= need:
            say('highlight on', name); return s
        time.sleep(0.1)
    save(shot(), 'timeout-' + name); say('no highlight on', name); return None

# The buttons' boxes on the 1280x720 screen: a strip over the left end of a main menu button,
# round the end panel's and the pause screen's round buttons.
MENU = {'New game': (726, 226, 752, 266), 'Quit': (726, 614, 752, 654)}
PANEL = {'next': (594, 600, 686, 692)}
PAUSE = {'Menu': (780, 464, 872, 556)}

shutil.rmtree(OUT, ignore_errors=True); os.makedirs(DATA)
log = open(OUT + '/run.log', 'w')
T0 = time.time()
xvfb = subprocess.Popen(['Xvfb', DISPLAY, '-screen', '0', '1280x720x24', '-nolisten', 'tcp'])
time.sleep(1)
game = subprocess.Popen([os.path.join(args.build, 'candybeam'), '--switch', 'one', '--size', '1280x720',
                         '--data-dir', DATA, '--renderer', 'software'], env=env,
                        stdout=open(OUT + '/game.out', 'w'), stderr=subprocess.STDOUT)
ok = False
try:
    time.sleep(2)
    subprocess.run(['xdotool', 'search', '--sync', '--name', 'Candy Beam', 'windowfocus'], env=env, timeout=10)
    if not wait_for(MENU['New game'], 'New game', 20): raise SystemExit(1)
    save(shot(), '1-menu'); press()
    # Level 1: the loading screen, the countdown, then a press every 1.6 s until the panel shows.
    time.sleep(10); save(shot(), '2-level1')
    end = time.time() + 120; won = None
    while time.time() < end:
        s = shot()
        if gold(s, PANEL['next']) >= 12: won = s; break
        press(); time.sleep(1.5)
    if not won: save(shot(), 'no-panel'); raise SystemExit(1)
    save(won, '3-win-panel'); press()
    time.sleep(10); save(shot(), '4-level2')
    for _ in range(5): press(); time.sleep(1.5)
    press(hold=2.4)  # a long hold pauses
    time.sleep(0.5); save(shot(), '5-paused')
    if not wait_for(PAUSE['Menu'], 'pause Menu', 20): raise SystemExit(1)
    press()
    if not wait_for(MENU['Quit'], 'Quit', 40): raise SystemExit(1)
    save(shot(), '6-menu-quit'); press()
    game.wait(timeout=15); say('game exited', game.returncode); ok = game.returncode == 0
finally:
    if game.poll() is None: game.kill()
    xvfb.kill()
scores = DATA + '/scores.json'
say('scores.json', open(scores).read() if os.path.exists(scores) else 'none')
say('levels.xml', open(DATA + '/levels.xml').read() if os.path.exists(DATA + '/levels.xml') else 'none')
sys.exit(0 if ok else 1)

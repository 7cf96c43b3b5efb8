#!/bin/sh
# Renders a gallery of the game's screens into DIR, one headless run a picture (1280x720).
# Builds first when needed, as run.sh does. Usage: scripts/gallery.sh DIR
# GALLERY_OPTIONS adds options to every run, e.g. GALLERY_OPTIONS="--lang de" for the German
# screens. GALLERY_PLAY gives every row without play options of its own these (e.g.
# GALLERY_PLAY='{"textSize": 150}'). GALLERY_BUILD names the build folder whose game runs (then
# nothing is built first). The pictures named blocks-* are also written as colour-blind players
# see them, into DIR/colour-sim (scripts/colour_sim.py).
#
# Every picture is a row of the table below: its name, the game's options, the input script
# (events separated by ";", each "FRAME EVENT ARGS"; a down and an up on one frame is a tap)
# and the frame to save, and optionally the ways to play the run starts with (the "play" object
# of settings.json, as JSON). Play starts after the countdown, near frame 547. Pointer
# positions are pixels of the 1280x720 screen.
set -eu
cd "$(dirname "$0")/.."

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: scripts/gallery.sh DIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"
out=$(cd "$out" && pwd)

build=${GALLERY_BUILD:-./build}
[ -n "${GALLERY_BUILD:-}" ] || ./scripts/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# name | options | input script | frame [| play options]
table() {
  cat <<'EOF'
menu-touch       | --menu touch                 |                                               | 120
menu-panel       | --menu panel                 |                                               | 120
levels-1         | --menu touch                 | 60 pointer-down 937 343; 60 pointer-up 937 343 | 150
levels-2         | --menu touch                 | 60 pointer-down 937 343; 60 pointer-up 937 343; 150 pointer-down 652 652; 150 pointer-up 652 652 | 240
levels-3         | --menu touch                 | 60 pointer-down 937 343; 60 pointer-up 937 343; 150 pointer-down 652 652; 150 pointer-up 652 652; 240 pointer-down 652 652; 240 pointer-up 652 652 | 330
credits          | --menu touch                 | 60 pointer-down 937 537; 60 pointer-up 937 537 | 150
tutorial-1       | --menu touch                 | 60 pointer-down 937 440; 60 pointer-up 937 440 | 150
tutorial-2       | --menu touch                 | 60 pointer-down 937 440; 60 pointer-up 937 440; 200 pointer-down 1220 297; 200 pointer-up 1220 297 | 260
tutorial-3       | --menu touch                 | 60 pointer-down 937 440; 60 pointer-up 937 440; 200 pointer-down 1220 297; 200 pointer-up 1220 297; 280 pointer-down 1220 297; 280 pointer-up 1220 297 | 340
tutorial-4       | --menu touch                 | 60 pointer-down 937 440; 60 pointer-up 937 440; 200 pointer-down 1220 297; 200 pointer-up 1220 297; 280 pointer-down 1220 297; 280 pointer-up 1220 297; 360 pointer-down 1220 297; 360 pointer-up 1220 297 | 420
tutorial-panel-4 | --menu panel                 | 60 pointer-down 640 299; 60 pointer-up 640 299; 61 pointer-move 5 5; 150 pointer-down 787 627; 150 pointer-up 787 627; 151 pointer-move 5 5; 200 pointer-down 787 627; 200 pointer-up 787 627; 201 pointer-move 5 5; 250 pointer-down 787 627; 250 pointer-up 787 627; 251 pointer-move 5 5 | 300
settings-touch   | --menu touch                 | 60 pointer-down 1201 613; 60 pointer-up 1201 613; 61 pointer-move 5 5 | 150
settings-panel   | --menu panel                 | 60 pointer-down 640 412; 60 pointer-up 640 412; 61 pointer-move 5 5 | 150
stats-touch      | --menu touch                 | 60 pointer-down 1207 497; 60 pointer-up 1207 497; 61 pointer-move 5 5 | 150
stats-panel      | --menu panel                 | 60 pointer-down 520 588; 60 pointer-up 520 588; 61 pointer-move 5 5 | 150
controls-touch   | --menu touch                 | 60 pointer-down 1201 613; 60 pointer-up 1201 613; 61 pointer-move 5 5; 160 pointer-down 781 462; 160 pointer-up 781 462; 161 pointer-move 5 5 | 250
controls-listen  | --menu touch                 | 5 key-down down; 6 key-up down; 10 key-down right; 11 key-up right; 15 key-down return; 16 key-up return; 250 key-down down; 251 key-up down; 257 key-down down; 258 key-up down; 264 key-down down; 265 key-up down; 271 key-down down; 272 key-up down; 278 key-down down; 279 key-up down; 290 key-down return; 291 key-up return; 320 key-down return; 321 key-up return | 330
controls-panel   | --menu panel                 | 60 pointer-down 640 412; 60 pointer-up 640 412; 61 pointer-move 5 5; 150 pointer-down 440 511; 150 pointer-up 440 511; 151 pointer-move 5 5 | 240
play-touch-1     | --menu touch                 | 60 pointer-down 1201 613; 60 pointer-up 1201 613; 61 pointer-move 5 5; 160 pointer-down 781 527; 160 pointer-up 781 527; 161 pointer-move 5 5 | 250
play-touch-2     | --menu touch                 | 60 pointer-down 1201 613; 60 pointer-up 1201 613; 61 pointer-move 5 5; 160 pointer-down 781 527; 160 pointer-up 781 527; 161 pointer-move 5 5; 200 pointer-down 653 647; 200 pointer-up 653 647; 201 pointer-move 5 5 | 260
play-touch-large | --menu touch                 | 60 pointer-down 1201 613; 60 pointer-up 1201 613; 61 pointer-move 5 5; 160 pointer-down 781 527; 160 pointer-up 781 527; 161 pointer-move 5 5 | 250 | {"scanMs": 2500, "coolDownMs": 200, "fireOnRelease": true, "gameSpeed": 60, "clock": "x1.5", "textSize": 150}
play-panel-1     | --menu panel                 | 60 pointer-down 640 412; 60 pointer-up 640 412; 61 pointer-move 5 5; 150 pointer-down 840 511; 150 pointer-up 840 511; 151 pointer-move 5 5 | 240
play-panel-2     | --menu panel                 | 60 pointer-down 640 412; 60 pointer-up 640 412; 61 pointer-move 5 5; 150 pointer-down 840 511; 150 pointer-up 840 511; 151 pointer-move 5 5; 250 pointer-down 500 583; 250 pointer-up 500 583; 251 pointer-move 5 5 | 300 | {"aimLine": true, "captions": true, "textSize": 150}
loading          | --level 1                    |                                               | 60
countdown        | --level 1                    |                                               | 330
play-beam        | --level 1                    | 560 key-down space                            | 575
burst            | --level 9                    |                                               | 2535
pause            | --level 1                    | 600 pointer-down 1235 57; 600 pointer-up 1235 57 | 660
pause-settings   | --level 1                    | 560 key-down p; 561 key-up p; 580 key-down right; 581 key-up right; 590 key-down right ctrl; 591 key-up right ctrl | 600
pause-controls   | --level 1                    | 560 key-down p; 561 key-up p; 580 key-down right; 581 key-up right; 590 key-down right ctrl; 591 key-up right ctrl; 600 key-down down; 601 key-up down; 608 key-down down; 609 key-up down; 616 key-down down; 617 key-up down; 624 key-down down; 625 key-up down; 632 key-down down; 633 key-up down; 640 key-down right ctrl; 641 key-up right ctrl | 660
pause-play-1     | --level 1                    | 560 key-down p; 561 key-up p; 580 key-down right; 581 key-up right; 590 key-down right ctrl; 591 key-up right ctrl; 600 key-down down; 601 key-up down; 608 key-down down; 609 key-up down; 616 key-down down; 617 key-up down; 624 key-down down; 625 key-up down; 632 key-down down; 633 key-up down; 640 key-down down; 641 key-up down; 650 key-down right ctrl; 651 key-up right ctrl | 670
pause-play-2     | --level 1                    | 560 key-down p; 561 key-up p; 580 key-down right; 581 key-up right; 590 key-down right ctrl; 591 key-up right ctrl; 600 key-down down; 601 key-up down; 608 key-down down; 609 key-up down; 616 key-down down; 617 key-up down; 624 key-down down; 625 key-up down; 632 key-down down; 633 key-up down; 640 key-down down; 641 key-up down; 650 key-down right ctrl; 651 key-up right ctrl; 660 key-down down; 661 key-up down; 668 key-down down; 669 key-up down; 676 key-down down; 677 key-up down; 684 key-down down; 685 key-up down; 692 key-down down; 693 key-up down; 700 key-down down; 701 key-up down; 708 key-down right ctrl; 709 key-up right ctrl | 730 | {"highContrast": true}
win-panel        | --level 1 --autoplay         |                                               | 4500
loss-panel       | --level 1                    |                                               | 4500
world-1          | --level 1 --autoplay         |                                               | 700
world-2          | --level 16 --autoplay        |                                               | 700
world-3          | --level 31 --autoplay        |                                               | 700
daily-world-1    | --daily 2027-01-02 --autoplay |                                              | 700
daily-world-2    | --daily 2027-01-03 --autoplay |                                              | 700
daily-world-3    | --daily 2027-01-01 --autoplay |                                              | 700
daily-win-panel  | --daily 2027-01-03 --autoplay |                                              | 4500
aim-world-1      | --level 1                    |                                               | 800 | {"aimLine": true}
aim-world-2      | --level 16                   |                                               | 565 | {"aimLine": true}
aim-world-3      | --level 31                   |                                               | 880 | {"aimLine": true}
clock-untimed    | --level 1                    |                                               | 700 | {"clock": "untimed"}
win-assisted     | --level 1 --autoplay         |                                               | 4500 | {"aimLine": true}
levels-assisted  | --level 1 --autoplay --menu touch | 4400 key-down escape; 4401 key-up escape; 4560 pointer-down 937 343; 4560 pointer-up 937 343 | 4650 | {"aimLine": true}
levels-assisted-panel | --level 1 --autoplay --menu panel | 4400 key-down escape; 4401 key-up escape; 4560 key-down down; 4561 key-up down; 4570 key-down return; 4571 key-up return | 4650 | {"aimLine": true}
records-win-panel  | --level 1 --autoplay       |                                               | 4500
records-levels-touch | --level 1 --autoplay --menu touch | 4400 key-down escape; 4401 key-up escape; 4560 pointer-down 937 343; 4560 pointer-up 937 343 | 4650
records-levels-panel | --level 1 --autoplay --menu panel | 4400 key-down escape; 4401 key-up escape; 4560 key-down down; 4561 key-up down; 4570 key-down return; 4571 key-up return | 4650
text150-records-win-panel | --level 1 --autoplay |                                               | 4500 | {"textSize": 150}
text150-records-levels-touch | --level 1 --autoplay --menu touch | 4400 key-down escape; 4401 key-up escape; 4560 pointer-down 937 343; 4560 pointer-up 937 343 | 4650 | {"textSize": 150}
text150-records-levels-panel | --level 1 --autoplay --menu panel | 4400 key-down escape; 4401 key-up escape; 4560 key-down down; 4561 key-up down; 4570 key-down return; 4571 key-up return | 4650 | {"textSize": 150}
text150-menu-touch | --menu touch               |                                               | 120 | {"textSize": 150}
text150-menu-panel | --menu panel               |                                               | 120 | {"textSize": 150}
text150-settings-touch | --menu touch           | 60 pointer-down 1201 613; 60 pointer-up 1201 613; 61 pointer-move 5 5 | 150 | {"textSize": 150}
text150-settings-panel | --menu panel           | 60 pointer-down 640 412; 60 pointer-up 640 412; 61 pointer-move 5 5 | 150 | {"textSize": 150}
text150-stats-touch | --menu touch              | 60 pointer-down 1207 497; 60 pointer-up 1207 497; 61 pointer-move 5 5 | 150 | {"textSize": 150}
text150-stats-panel | --menu panel              | 60 pointer-down 520 588; 60 pointer-up 520 588; 61 pointer-move 5 5 | 150 | {"textSize": 150}
text150-tutorial-4 | --menu touch               | 60 pointer-down 937 440; 60 pointer-up 937 440; 200 pointer-down 1220 297; 200 pointer-up 1220 297; 280 pointer-down 1220 297; 280 pointer-up 1220 297; 360 pointer-down 1220 297; 360 pointer-up 1220 297 | 420 | {"textSize": 150}
text150-tutorial-panel-4 | --menu panel         | 60 pointer-down 640 299; 60 pointer-up 640 299; 61 pointer-move 5 5; 150 pointer-down 787 627; 150 pointer-up 787 627; 151 pointer-move 5 5; 200 pointer-down 787 627; 200 pointer-up 787 627; 201 pointer-move 5 5; 250 pointer-down 787 627; 250 pointer-up 787 627; 251 pointer-move 5 5 | 300 | {"textSize": 150}
text150-countdown  | --level 1                  |                                               | 330 | {"textSize": 150}
text150-hud        | --level 1 --autoplay       |                                               | 700 | {"textSize": 150}
text150-pause      | --level 1                  | 600 pointer-down 1235 57; 600 pointer-up 1235 57 | 660 | {"textSize": 150}
text150-win-panel  | --level 1 --autoplay       |                                               | 4500 | {"textSize": 150}
text150-loss-panel | --level 1                  |                                               | 4500 | {"textSize": 150}
contrast-world-1   | --level 15 --autoplay      |                                               | 700 | {"highContrast": true}
contrast-world-2   | --level 30 --autoplay      |                                               | 700 | {"highContrast": true}
contrast-world-3   | --level 45 --autoplay      |                                               | 700 | {"highContrast": true}
blocks-tutorial    | --menu touch               | 60 pointer-down 937 440; 60 pointer-up 937 440; 200 pointer-down 1220 297; 200 pointer-up 1220 297 | 260
blocks-world-1     | --level 15                 |                                               | 600
blocks-world-2     | --level 30                 |                                               | 600
blocks-world-3     | --level 45                 |                                               | 600
switch-menu-touch  | --menu touch               |                                               | 100 | {"switch": "one", "scanMs": 500}
switch-menu-panel  | --menu panel               |                                               | 100 | {"switch": "one", "scanMs": 500}
switch-pause       | --level 1                  | 600 key-down space; 740 key-up space          | 800 | {"switch": "one", "scanMs": 500}
switch-win-panel   | --level 1 --autoplay       |                                               | 4515 | {"switch": "one", "scanMs": 500}
captions-catch     | --level 1                  | 560 key-down space; 561 key-up space          | 600 | {"captions": true}
captions-miss      | --level 2                  | 600 key-down space; 601 key-up space; 700 key-down space; 701 key-up space; 800 key-down space; 801 key-up space | 815 | {"captions": true}
captions-fuse      | --level 8                  |                                               | 1500 | {"captions": true}
captions-seconds   | --level 2                  | 600 key-down space; 601 key-up space; 700 key-down space; 701 key-up space; 800 key-down space; 801 key-up space | 2850 | {"captions": true}
captions-time-up   | --level 2                  | 600 key-down space; 601 key-up space; 700 key-down space; 701 key-up space; 800 key-down space; 801 key-up space | 3070 | {"captions": true}
captions-won       | --level 1 --autoplay       |                                               | 2290 | {"captions": true}
captions-locked    | --menu touch               | 60 pointer-down 937 343; 60 pointer-up 937 343; 150 pointer-down 820 400; 150 pointer-up 820 400 | 170 | {"captions": true}
watch-levels-touch | --level 1 --autoplay --menu touch | 4400 key-down escape; 4401 key-up escape; 4560 pointer-down 937 343; 4560 pointer-up 937 343 | 4650
text150-watch-loss-panel | --level 1               |                                               | 4500 | {"textSize": 150}
custom-play        | --custom-level my-0001 --autoplay |                                        | 800
custom-win-panel   | --custom-level my-0001 --autoplay |                                        | 4500
custom-pause       | --custom-level my-0001     | 600 pointer-down 1235 57; 600 pointer-up 1235 57 | 660
watch-levels-panel | --level 1 --autoplay --menu panel | 4400 key-down escape; 4401 key-up escape; 4560 key-down down; 4561 key-up down; 4570 key-down return; 4571 key-up return; 4620 pointer-down 810 538; 4620 pointer-up 810 538; 4621 pointer-move 5 5 | 4700
mylevels-empty     | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 61 pointer-move 5 5 | 120
mylevels-panel     | --menu panel               | 60 pointer-down 830 590; 60 pointer-up 830 590; 61 pointer-move 5 5 | 120
editor-world-1     | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5 | 300
editor-world-2     | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5; 280 pointer-down 631 32; 280 pointer-up 631 32; 281 pointer-move 5 5 | 340
editor-world-3     | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5; 280 pointer-down 631 32; 280 pointer-up 631 32; 281 pointer-move 5 5; 330 pointer-down 631 32; 330 pointer-up 631 32; 331 pointer-move 5 5 | 390
editor-publish     | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5; 280 pointer-down 748 144; 280 pointer-up 748 144; 281 pointer-move 5 5 | 300
mylevels-list      | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5; 280 pointer-down 538 144; 280 pointer-up 538 144; 300 pointer-down 1168 144; 300 pointer-up 1168 144; 301 pointer-move 5 5 | 360
text150-editor     | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5 | 300 | {"textSize": 150}
text150-mylevels-list | --menu touch               | 60 pointer-down 1207 245; 60 pointer-up 1207 245; 110 pointer-down 243 587; 110 pointer-up 243 587; 160 pointer-down 448 456; 160 pointer-up 448 456; 170 pointer-down 55 435; 170 pointer-up 55 435; 180 pointer-down 544 408; 180 pointer-up 544 408; 190 pointer-down 55 619; 190 pointer-up 55 619; 200 pointer-down 640 456; 200 pointer-up 640 456; 210 pointer-down 55 557; 210 pointer-up 55 557; 220 pointer-down 736 408; 220 pointer-up 736 408; 230 pointer-down 55 680; 230 pointer-up 55 680; 240 pointer-down 832 456; 240 pointer-up 832 456; 250 pointer-down 55 373; 250 pointer-up 55 373; 260 pointer-down 640 312; 260 pointer-up 640 312; 261 pointer-move 5 5; 280 pointer-down 538 144; 280 pointer-up 538 144; 300 pointer-down 1168 144; 300 pointer-up 1168 144; 301 pointer-move 5 5 | 360 | {"textSize": 150}
EOF
}

table >"$work/table"
failed=0
while IFS='|' read -r name options script frame play; do
  name=$(echo "$name" | tr -d ' ')
  frame=$(echo "$frame" | tr -d ' ')
  [ -n "$name" ] || continue
  [ -n "$(echo "$play" | tr -d ' ')" ] || play=${GALLERY_PLAY:-}
  if [ -n "$(echo "$play" | tr -d ' ')" ]; then
    mkdir -p "$work/data-$name"
    printf '{"version": 1, "play": %s}\n' "$play" >"$work/data-$name/settings.json"
  fi
  echo "$script" | tr ';' '\n' | sed 's/^ *//' > "$work/$name.txt"
  # A row that plays a custom level gets one first: a shipped level imported as the player's own.
  case $options in
    *--custom-level*)
      "$build/candybeam" --import-level assets/scenes/Level7.json --data-dir "$work/data-$name" \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; failed=1; }
      ;;
  esac
  # shellcheck disable=SC2086 # the options are words on purpose
  if ! "$build/candybeam" --headless --size 1280x720 --data-dir "$work/data-$name" \
      --frames $((frame + 1)) --input "$work/$name.txt" \
      --screenshot "$out/$name.png" --at-frame "$frame" $options ${GALLERY_OPTIONS:-} \
      >"$work/$name.log" 2>&1; then
    echo "gallery: $name failed:" >&2
    cat "$work/$name.log" >&2
    failed=1
  fi
  echo "$out/$name.png"
  case $name in
    blocks-*) python3 scripts/colour_sim.py --out "$out/colour-sim" "$out/$name.png" || failed=1 ;;
  esac
done <"$work/table"
exit $failed

#!/bin/sh
# scripts/panel_menu_pages.py and assets/scenes/Menu.json must agree: the script, run on a copy of
# the files it reads, finds the scene as it would write it, and finds a panel moved by hand. The
# tree itself is never written.
set -u
root="$1"
command -v python3 >/dev/null 2>&1 || { echo "no python3"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in scripts/panel_menu_pages.py game/menu/menu_pages.cpp game/menu/menu_pages.h \
  game/menu/controls_texts.h game/screens/settings_model.cpp game/screens/play_options_model.cpp \
  game/screens/stats_model.cpp \
  assets/lang/en.json \
  assets/scenes/Menu.json; do
  mkdir -p "$work/$(dirname "$f")"
  cp "$root/$f" "$work/$f"
done
check() { python3 "$work/scripts/panel_menu_pages.py" --root "$work" --check 2>&1; }
fails=0
fail() { echo "FAIL: $1"; fails=$((fails + 1)); }

out=$(check) || fail "the scene is not what the script writes: $out"

# A writing run leaves the scene byte for byte as it is.
cp "$work/assets/scenes/Menu.json" "$work/committed.json"
python3 "$work/scripts/panel_menu_pages.py" --root "$work" >"$work/out" 2>&1 || fail "writing failed: $(cat "$work/out")"
cmp -s "$work/assets/scenes/Menu.json" "$work/committed.json" ||
  fail "writing changed the scene: $(diff "$work/committed.json" "$work/assets/scenes/Menu.json" | head -20)"

# The settings panel's heading moved by hand, as if the scene were edited and the script not.
python3 - "$work/assets/scenes/Menu.json" <<'MOVE'
import json, sys
path = sys.argv[1]
d = json.load(open(path, encoding="utf-8"))
menu = next(o for o in d["objects"] if o["name"] == "PanelMenu")
settings = next(c for c in menu["children"] if c["name"] == "Settings")
title = next(c for c in settings["children"] if c["name"] == "Title")
title["position"][1] += 10
open(path, "w", encoding="utf-8").write(json.dumps(d, indent=1, ensure_ascii=False) + "\n")
MOVE
cp "$work/assets/scenes/Menu.json" "$work/moved.json"
out=$(check)
status=$?
[ "$status" -eq 1 ] || fail "a moved heading: exit $status, expected 1 ($out)"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "a moved heading: more than one line: $out"
case "$out" in
  *"PanelMenu/Settings (its Title)"*) ;;
  *) fail "a moved heading is not named: $out" ;;
esac
cmp -s "$work/assets/scenes/Menu.json" "$work/moved.json" || fail "--check wrote the scene"

# Only the spacing changed, the same objects: still a difference, said as such.
cp "$work/committed.json" "$work/assets/scenes/Menu.json"
python3 -c 'import json,sys; p=sys.argv[1]; d=json.load(open(p)); open(p,"w").write(json.dumps(d, indent=2, ensure_ascii=False) + "\n")' \
  "$work/assets/scenes/Menu.json"
out=$(check)
status=$?
[ "$status" -eq 1 ] || fail "a re-indented scene: exit $status, expected 1 ($out)"
case "$out" in
  *"layout of the file"*) ;;
  *) fail "a re-indented scene is not said to be laid out differently: $out" ;;
esac

if [ "$fails" -ne 0 ]; then exit 1; fi
echo "ok"

#!/bin/bash
# Plays free roam in a window on a private X server and uses the toolkit's interface: U shows the
# help text, the information window dragged past the edge of the screen stays on it, a tooltip
# appears after its delay, and F12 writes a PNG that shows what the window shows.
# Usage: toolkit_in_window.sh GAME_EXECUTABLE [SANITIZED]
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
game=$1
sanitized=${2:-OFF}
# shellcheck source=tests/window/window_test.sh
source "$(dirname "$0")/window_test.sh"

# Waits for an interstitial started by the last click to finish, if one was shown.
wait_for_ads() {
    local shown finished
    shown=$(grep -cxF "Ads: interstitial shown" "$work/game.log")
    finished=$(grep -cxF "Ads: interstitial finished" "$work/game.log")
    local deadline=$((SECONDS + 20))
    while ((finished < shown)); do
        ((SECONDS < deadline)) || fail "the interstitial did not finish"
        sleep 0.2
        finished=$(grep -cxF "Ads: interstitial finished" "$work/game.log")
    done
}

capture() {
    import -window "$window" "$work/$1.png" || fail "cannot capture the window"
}

# Pixels of the region $3 (WxH+X+Y) that differ between captures $1 and $2.
region_changes() {
    convert "$work/$1.png" -crop "$3" +repage "$work/crop-a.png" || fail "cannot crop $1"
    convert "$work/$2.png" -crop "$3" +repage "$work/crop-b.png" || fail "cannot crop $2"
    compare -metric AE -fuzz "${4:-3}%" "$work/crop-a.png" "$work/crop-b.png" null: 2>&1 | cut -d' ' -f1
}

# Cells of 4 x 4 pixels of the region $3 whose mean colour differs between captures $1 and $2.
smoothed_region_changes() {
    convert "$work/$1.png" -crop "$3" +repage -scale 25% "$work/crop-a.png" || fail "cannot crop $1"
    convert "$work/$2.png" -crop "$3" +repage -scale 25% "$work/crop-b.png" || fail "cannot crop $2"
    compare -metric AE -fuzz "$4%" "$work/crop-a.png" "$work/crop-b.png" null: 2>&1 | cut -d' ' -f1
}

# Mean brightness (0..100) of region $2 of capture $1.
region_brightness() {
    convert "$work/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:int(100*mean)]' info:
}

# The first-run panel is already answered; screenshots go to the private home's documents.
mkdir -p "$work/data" "$work/home"
echo '{"FirstTime": 1}' >"$work/data/settings.json"
(cd "$work" && HOME="$work/home" XDG_DOCUMENTS_DIR="" exec "$game" --data-dir "$work/data") >"$work/game.log" 2>&1 &
game_pid=$!

find_window

# Main menu, Play (the top button), then Free Roam (the second button of the mode select); the
# menus are laid out for 1280 x 720, which the window matches pixel for pixel.
wait_for_line "ridgehaul: menu MainMenu" 30
sleep 1
xdotool mousemove --window "$window" 640 250 click 1
wait_for_line "ridgehaul: menu MissionSelectModeMenu" 10
wait_for_ads
sleep 0.5
xdotool mousemove --window "$window" 640 340 click 1
wait_for_line "ridgehaul: scene FreeRoam" 20
wait_for_ads
# The streamed world's loading screen goes once the tiles around the truck are in. A slow machine
# (two busy cores, sanitizers) may still be fading it out after that: wait until the upper left
# part of the view stops changing, for up to 30 s more.
sleep 6
settled=-1
for _ in $(seq 30); do
    capture settling
    brightness=$(region_brightness settling 340x180+10+10)
    ((brightness == settled)) && break
    settled=$brightness
    sleep 1
done
xdotool mousemove --window "$window" 640 700
sleep 0.5

# U shows the help text in the upper left corner.
help_area=400x150+20+115
capture before_help
xdotool key --window "$window" u
# A slow machine (two cores, sanitizers) may take a while to draw the next frame: look again for
# up to ten seconds.
for _ in $(seq 20); do
    sleep 0.5
    capture help
    changed=$(region_changes before_help help "$help_area")
    ((changed > 2000)) && break
done
echo "the help text changed $changed pixels"
((changed > 2000)) || fail "U did not show the help text ($changed pixels changed)"
xdotool key --window "$window" u
sleep 0.5

# The information window starts in the upper right (360 x 200, its top edge 90 pixels down); a
# drag far past the upper left corner leaves it flush in that corner.
corner=340x180+10+10
capture before_drag
before=$(region_brightness before_drag "$corner")
xdotool mousemove --window "$window" 1000 110 mousedown 1
for point in "900 100" "700 80" "400 40" "100 10" "0 0"; do
    sleep 0.15
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $point
done
sleep 0.2
xdotool mouseup 1
sleep 0.5
capture dragged
after=$(region_brightness dragged "$corner")
echo "the upper left corner's brightness went from $before to $after"
((after + 10 < before)) || fail "the window did not arrive in the upper left corner ($before -> $after)"
# The window is whole on screen: its right edge is at 360 pixels, so the strip beyond it shows the
# view as it was before the drag (whatever the world puts there), not the window.
beyond_before=$(region_brightness before_drag 20x120+370+40)
beyond=$(region_brightness dragged 20x120+370+40)
((beyond - beyond_before <= 5 && beyond_before - beyond <= 5)) ||
    fail "the window reaches beyond 360 pixels (brightness $beyond_before -> $beyond there)"

# The Screenshot button is now at (92, 150); its tooltip appears after the 2 s delay.
xdotool mousemove --window "$window" 92 150
sleep 0.8
capture hovering
sleep 2.2
capture tooltip
shown=$(region_changes hovering tooltip 600x400+0+100)
echo "the tooltip changed $shown pixels"
((shown > 3000)) || fail "no tooltip appeared after the delay ($shown pixels changed)"

# F12 writes the shot; the middle of the view, clear of every control, matches the window. The
# truck may still roll a little between the shot and the capture, which moves a few edges and
# shifts the ground's fine grain and grass by a pixel: both are compared as 4 x 4 averages (a
# picture of another view still differs almost everywhere).
xdotool mousemove --window "$window" 640 700
sleep 0.5
xdotool key --window "$window" F12
folder="$work/home/Documents/Halvorn Works/Veldra"
deadline=$((SECONDS + 10))
shot=
until [[ -n $shot ]]; do
    ((SECONDS < deadline)) || fail "no screenshot in $folder"
    sleep 0.2
    shot=$(find "$folder" -name 'Grab *.png' 2>/dev/null | head -n1)
done
wait_for_line "Took screenshot to: $shot" 5
capture window
[[ $(identify -format '%wx%h' "$shot") == 1280x720 ]] || fail "the screenshot is $(identify -format '%wx%h' "$shot")"
cp "$shot" "$work/shot.png"
view=480x150+400+290
different=$(smoothed_region_changes shot window "$view" 10)
echo "screenshot and window differ in $different of 4500 cells of 4 x 4 pixels of the view"
((different < 125)) || fail "the screenshot does not show the window's view ($different cells differ)"

close_game
echo "passed"

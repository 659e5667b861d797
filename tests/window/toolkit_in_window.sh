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

# Cells of 4 x 4 pixels that differ (by more than $5 %) between region $2 of capture $1 and
# region $4 of capture $3, which have the same size.
smoothed_changes_between() {
    convert "$work/$1.png" -crop "$2" +repage -scale 25% "$work/crop-a.png" || fail "cannot crop $1"
    convert "$work/$3.png" -crop "$4" +repage -scale 25% "$work/crop-b.png" || fail "cannot crop $3"
    compare -metric AE -fuzz "$5%" "$work/crop-a.png" "$work/crop-b.png" null: 2>&1 | cut -d' ' -f1
}

# Mean brightness (0..100) of region $2 of capture $1.
region_brightness() {
    convert "$work/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:int(100*mean)]' info:
}

# The game reads its input once a frame and may take long over one (two busy cores, sanitizers):
# every step waits for what it caused to show instead of for a fixed time. Runs "${@:3}" every
# 0.3 s until it succeeds; fails naming $2 when that takes more than $1 seconds.
wait_until() {
    local timeout=$1 what=$2
    shift 2
    local deadline=$((SECONDS + timeout))
    until "$@"; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting until $what"
        ((SECONDS < deadline)) || fail "$what not within $timeout s${detail:+ ($detail)}"
        sleep 0.3
    done
}

# Captures $1 and succeeds once its region $3 differs from capture $2 in more than $4 pixels and
# holds still (since the look before, less than a tenth of that changed; the view behind may roll
# on a little), so a frame drawn only in part or a fade on its way never counts. The first look
# never does. Sets `changed` and `detail`, and `first_seen` (when empty) to the time of the first
# look that saw the change.
shows_change() {
    [[ -f $work/$1.png ]] && mv "$work/$1.png" "$work/$1-before.png"
    capture "$1"
    local looked=$EPOCHREALTIME
    changed=$(region_changes "$2" "$1" "$3")
    ((changed > $4)) && first_seen=${first_seen:-$looked}
    local moving=$changed
    [[ -f $work/$1-before.png ]] && moving=$(region_changes "$1-before" "$1" "$3")
    detail="$changed pixels changed, $moving since the look before"
    ((changed > $4 && moving * 10 < changed))
}

# Captures $1 and succeeds once its region $2 shows a picture (more than 16 colours) that holds
# still since the look before. Sets `detail`.
holds_still() {
    [[ -f $work/$1.png ]] && mv "$work/$1.png" "$work/$1-before.png"
    capture "$1"
    [[ -f $work/$1-before.png ]] || return 1
    local moving colours
    moving=$(region_changes "$1-before" "$1" "$2")
    colours=$(convert "$work/$1.png" -crop "$2" +repage -format '%k' info:)
    detail="$colours colours, $moving pixels changed since the look before"
    ((colours > 16 && moving <= 500))
}

# Pixels of region $2 of capture $1 that are (nearly) white, as the help text's letters are.
text_pixels() {
    convert "$work/$1.png" -crop "$2" +repage -fuzz 12% -fill white -opaque white -fill black +opaque white \
        -format '%[fx:int(mean*w*h)]' info:
}

# Captures $3 and succeeds once its region $4 holds about as much white text as capture $1 did
# (nearer to it than to capture $2): the text shown in $2 has gone, whatever the view behind did
# meanwhile. Sets `detail`.
text_gone() {
    capture "$3"
    local before shown now
    before=$(text_pixels "$1" "$4")
    shown=$(text_pixels "$2" "$4")
    now=$(text_pixels "$3" "$4")
    detail="$now white pixels, $before before and $shown while shown"
    (((now - before) * 2 < shown - before))
}

# Captures help and succeeds once its help area shows the help text whole and still: the panel
# changed the area (as shows_change tells) and it holds the letters, at least 600 white pixels
# more than capture before_help did (the whole text has about 1800).
help_shown() {
    shows_change help before_help "$help_area" 2000 || return 1
    local letters
    letters=$(($(text_pixels help "$help_area") - $(text_pixels before_help "$help_area")))
    detail="$detail, $letters more white pixels"
    ((letters >= 600))
}

# Whether brightnesses $1 and $2 are the same but for the view swaying a little.
same_brightness() {
    (($1 - $2 <= 2 && $2 - $1 <= 2))
}

# Captures $1 and succeeds once the brightness of its region $2 is at least $3 and the same as
# at the look before. Sets `brightness` and `detail`.
brightness_settles() {
    local last=${brightness:--100}
    capture "$1"
    brightness=$(region_brightness "$1" "$2")
    detail="brightness $brightness, $last at the look before"
    ((brightness >= $3)) && same_brightness "$brightness" "$last"
}

# U shows the help text in the upper left corner and U again hides it; each waits until the
# window shows it. As the game reads input in order, once a frame, the help text shown and gone
# also tells that everything sent before the first U has been read.
help_area=400x150+20+115
toggle_help() {
    rm -f "$work"/help*.png
    capture before_help
    xdotool key --window "$window" u
    wait_until 60 "U showed the help text" help_shown
    echo "the help text changed $changed pixels"
    xdotool key --window "$window" u
    wait_until 60 "U hid the help text" text_gone before_help help no_help "$help_area"
}

# The first-run panel is already answered; screenshots go to the private home's documents.
mkdir -p "$work/data" "$work/home"
echo '{"FirstTime": 1}' >"$work/data/settings.json"
(cd "$work" && HOME="$work/home" XDG_DOCUMENTS_DIR="" exec "$game" --data-dir "$work/data") >"$work/game.log" 2>&1 &
game_pid=$!

find_window

# Main menu, Play (the top button), then Free Roam (the second button of the mode select); the
# menus are laid out for 1280 x 720, which the window matches pixel for pixel. Each menu is
# clicked once it stands still on screen, so the click meets its buttons.
menu_area=400x400+440+160
wait_for_line "ridgehaul: menu MainMenu" 30
wait_until 60 "the main menu was drawn" holds_still menu "$menu_area"
xdotool mousemove --window "$window" 640 250 click 1
wait_for_line "ridgehaul: menu MissionSelectModeMenu" 30
wait_for_ads
wait_until 60 "the mode select was drawn" shows_change modes menu "$menu_area" 1000
xdotool mousemove --window "$window" 640 340 click 1
wait_for_line "ridgehaul: scene FreeRoam" 30
wait_for_ads
# The streamed world's loading screen (almost black) goes once the tiles around the truck are in,
# and fades out: the view is ready when the upper left part is bright and stays as it is. Two
# looks may see one frame twice on a slow machine, and the ground may still be on its way after
# the loading screen, so the view must also hold (as 4 x 4 averages: it may sway a little)
# across the help text shown and hidden, which takes frames to draw.
corner=340x180+10+10
brightness=
wait_until 120 "the loading screen went" brightness_settles settled "$corner" 20
xdotool mousemove --window "$window" 640 700
deadline=$((SECONDS + 120))
while true; do
    toggle_help
    capture settling
    moved=$(smoothed_region_changes settled settling "$corner" 10)
    ((moved < 380)) && break
    ((SECONDS < deadline)) || fail "the view did not settle ($moved of 3825 cells changed)"
    mv "$work/settling.png" "$work/settled.png"
done

# The information window starts in the upper right (360 x 200, its top edge 90 pixels down); a
# drag far past the upper left corner leaves it flush in that corner, whole on screen. The press
# must be read where it was made, before the pointer moves on: the help text shown and hidden
# marks that.
capture before_drag
xdotool mousemove --window "$window" 1000 110 mousedown 1
toggle_help
for point in "900 100" "700 80" "400 40" "100 10" "0 0"; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $point
    sleep 0.1
done
# Released only once the window is drawn in the corner: the game has read the whole drag. The
# window is compared with itself as it was, as 4 x 4 averages: its panel lets the view through a
# little, and the weather may change the view meanwhile. Two pixels off already differ in about
# 380 of its 4500 cells, another view in thousands.
arrived() {
    capture dragged
    cells=$(smoothed_changes_between before_drag 360x200+900+90 dragged 360x200+0+0 10)
    detail="$cells of 4500 cells differ from the window as it was"
    ((cells < 200))
}
wait_until 60 "the window arrived flush in the upper left corner" arrived
xdotool mouseup 1
echo "the window arrived in the corner: $detail"
# The release is read before the pointer moves on, or the window would follow it.
toggle_help

# The Screenshot button is now at (92, 150); hovering it shows its tooltip below the window after
# the 2 s delay, in real time. The tooltip is looked for from the moment it may be there.
xdotool mousemove --window "$window" 92 150
hovered=$EPOCHREALTIME
rm -f "$work"/tooltip*.png
capture hovering
tooltip_area=400x100+55+200
first_seen=
wait_until 60 "the tooltip appeared" shows_change tooltip hovering "$tooltip_area" 15000
waited=$(echo "$first_seen - $hovered" | bc)
echo "the tooltip changed $changed pixels, first seen $waited s after the pointer arrived"
(($(echo "$waited >= 2" | bc))) || fail "the tooltip appeared before its delay, after $waited s"

# F12 writes the shot; the middle of the view, clear of every control, matches the window. The
# truck may still roll a little between the shot and the capture, which moves a few edges and
# shifts the ground's fine grain and grass by a pixel: both are compared as 4 x 4 averages (a
# picture of another view still differs almost everywhere).
xdotool mousemove --window "$window" 640 700
xdotool key --window "$window" F12
# The window is looked at until the shot is written, so one of the looks shows the frame it took.
folder="$work/home/Documents/Halvorn Works/Veldra"
deadline=$((SECONDS + 60))
shot=
looks=0
until [[ -n $shot ]] && grep -qxF "Took screenshot to: $shot" "$work/game.log"; do
    ((SECONDS < deadline)) || fail "no screenshot written to $folder"
    capture "window-$looks"
    looks=$((looks + 1))
    shot=$(find "$folder" -name 'Grab *.png' 2>/dev/null | head -n1)
done
capture "window-$looks"
[[ $(identify -format '%wx%h' "$shot") == 1280x720 ]] || fail "the screenshot is $(identify -format '%wx%h' "$shot")"
cp "$shot" "$work/shot.png"
view=480x150+400+290
different=4500
for ((i = 0; i <= looks; i++)); do
    cells=$(smoothed_region_changes shot "window-$i" "$view" 10)
    ((cells < different)) && different=$cells
done
echo "screenshot and window differ in $different of 4500 cells of 4 x 4 pixels of the view"
((different < 125)) || fail "the screenshot does not show the window's view ($different cells differ)"

close_game
echo "passed"

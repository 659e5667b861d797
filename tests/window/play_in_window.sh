#!/bin/bash
# Plays the game in a window on a private X server: the main menu shows, a click on Play opens the
# mode select, and the right mouse button's debug screenshot shows what the window shows. Then
# Missions and Level 1, where the Down key reverses the truck over the cliff behind the start and
# loses the level. The session is recorded, and its replay headless reaches the same menus, fuel
# and stored settings.
# Usage: play_in_window.sh GAME_EXECUTABLE [SANITIZED]
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
game=$1
sanitized=${2:-OFF}
# shellcheck source=tests/window/window_test.sh
source "$(dirname "$0")/window_test.sh"

# Number of pixels of $1 and $2 that differ by more than a small fuzz.
differing_pixels() {
    compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# The debug screenshots go under the working folder.
mkdir -p "$work/run"
(cd "$work/run" && exec "$game" --data-dir "$work/data" --record "$work/session.scn") >"$work/game.log" 2>&1 &
game_pid=$!

find_window

# The splash screen fades into the main menu.
wait_for_line "ridgehaul: menu MainMenu" 30
sleep 1
import -window "$window" "$work/menu.png" || fail "cannot capture the window"
colours=$(identify -format '%k' "$work/menu.png")
((colours > 16)) || fail "the main menu shows only $colours colours"

# The menu buttons share one face colour; the topmost of them is Play.
button_colour=$(convert "$work/menu.png" -format '%[pixel:p{640,360}]' info:)
read -r width height left top < <(convert "$work/menu.png" -fill black -fuzz 2% +opaque "$button_colour" \
    -trim -format '%w %h %X %Y\n' info: | tr -d +)
background=$(convert "$work/menu.png" -format '%[pixel:p{10,700}]' info:)
[[ $button_colour != "$background" ]] || fail "the buttons do not stand out from the background"
((height >= 200 && width < 1000)) || fail "the menu buttons were not found ($width x $height)"
play_x=$((left + width / 2))
play_y=$((top + 20))
echo "Play is at $play_x,$play_y (buttons at ${width}x${height}+$left+$top)"

xdotool mousemove --window "$window" "$play_x" "$play_y" click 1
wait_for_line "ridgehaul: menu MissionSelectModeMenu" 10
# Play asks for an interstitial in the same frame; when one was shown, the mode select is visible
# once it has finished.
if grep -qxF "Ads: interstitial shown" "$work/game.log"; then
    wait_for_line "Ads: interstitial finished" 20
fi
sleep 1
import -window "$window" "$work/modes.png" || fail "cannot capture the window"
changed=$(differing_pixels "$work/menu.png" "$work/modes.png")
((changed > 1000)) || fail "the window did not change after the click ($changed pixels differ)"

# The right mouse button writes the next rendered frame.
xdotool click 3
shot="$work/run/Assets/Screenshots/Sreenshot01_1280x720__SceneIDMain_Menu.png"
deadline=$((SECONDS + 10))
until [[ -s $shot ]]; do
    ((SECONDS < deadline)) || fail "no debug screenshot at $shot"
    sleep 0.2
done
sleep 0.5
import -window "$window" "$work/window.png" || fail "cannot capture the window"
[[ $(identify -format '%wx%h' "$shot") == 1280x720 ]] || fail "the screenshot is $(identify -format '%wx%h' "$shot")"
different=$(differing_pixels "$shot" "$work/window.png")
echo "screenshot and window differ in $different pixels"
((different < 1000)) || fail "the debug screenshot does not show the window ($different pixels differ)"

# Missions sits where Play was; Level 1 is the top button of the level select, 50 pixels higher.
xdotool mousemove "$play_x" "$play_y" click 1
wait_for_line "ridgehaul: menu LevelSelectMenu" 10
sleep 0.5
xdotool mousemove "$play_x" $((play_y - 50)) click 1
wait_for_line "ridgehaul: scene Level1" 20
wait_for_line "ridgehaul: menu GameMenu" 20
sleep 1

# Holding Down brakes, then reverses over the cliff behind the start: the level is lost.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool keydown Down
# The recording runs on the simulated frame clock: on a slow machine (two cores, the sanitizer
# build) the same reverse takes several times as long in real time.
wait_for_line "ridgehaul: menu LevelLoseMenu" 180
xdotool keyup Down
sleep 0.5

# Closing the window ends the game cleanly.
close_game

# The recorded session, played headless, ends where the windowed one did.
[[ -s $work/session.scn ]] || fail "no recorded session"
grep -q '^input key' "$work/session.scn" || fail "the recording holds no key events"
mkdir -p "$work/replay-run"
(cd "$work/replay-run" && exec "$game" --headless --scenario "$work/session.scn" --data-dir "$work/replay") \
    >"$work/replay.log" 2>&1
replayed=$?
if ((replayed != 0)); then
    tail -n 20 "$work/replay.log"
    fail "the recorded session does not replay headless (exit $replayed)"
fi
grep -q 'expect stack .*"LevelLoseMenu"' "$work/session.scn" || fail "the recording did not end on the lost level"
echo "passed"

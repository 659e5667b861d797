#!/bin/bash
# Opens the photo mode gallery in a window on a private X server and uses three of its rows: a
# click on the field-of-view slider, a click on the reticle toggle, and a pick from the screenshot
# format dropdown; each new value must reach the log.
# Usage: photomode_gallery_in_window.sh GAME_EXECUTABLE [SANITIZED]
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
game=$1
sanitized=${2:-OFF}
# shellcheck source=tests/window/window_test.sh
source "$(dirname "$0")/window_test.sh"

mkdir -p "$work/data"
(cd "$work" && exec "$game" --data-dir "$work/data" --scene PhotoModeGallery) >"$work/game.log" 2>&1 &
game_pid=$!

find_window
wait_for_line "ridgehaul: scene PhotoModeGallery" 30
# Each builder reports its initial value once.
wait_for_line "Gallery: Field of View = 60.0" 5
wait_for_line "Gallery: Show Reticle = true" 5
sleep 0.5

# The panels are laid out for 1280 x 720, which the window matches pixel for pixel: the slider's
# track runs from x 281 to 503 on the row at y 162, so x 450 is about 88 degrees.
xdotool mousemove --window "$window" 450 162 click 1
deadline=$((SECONDS + 5))
until grep -qE "^Gallery: Field of View = (8[0-9]|9[0-5])\.[0-9]$" "$work/game.log"; do
    ((SECONDS < deadline)) || fail "the slider click did not change the field of view"
    sleep 0.2
done

xdotool mousemove --window "$window" 299 306 click 1
wait_for_line "Gallery: Show Reticle = false" 5

# The dropdown opens its list below itself; "TGA" is its fourth entry.
xdotool mousemove --window "$window" 450 354 click 1
sleep 0.5
xdotool mousemove --window "$window" 450 466 click 1
wait_for_line "Gallery: Screenshot Format = 3" 5

close_game
echo "passed"

# Shared by the windowed tests: sourced after setting `game` and `sanitized`. Checks the tools,
# makes the working folder $work, starts a private X server (exports DISPLAY), and offers fail,
# stop, wait_for_line, find_window and close_game. The game's output goes to $work/game.log; start it and set
# game_pid, so the cleanup ends it.
# Exit codes of the tests: 0 passed, 1 failed, 77 skipped (a tool is missing).

fail() {
    echo "FAILED: $*"
    if [[ -f ${work:-}/game.log ]]; then
        echo "--- the game's output ---"
        tail -n 40 "$work/game.log"
    fi
    exit 1
}

for tool in Xvfb xdotool import compare convert identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/bootstrap installs it)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ridgehaul-window-XXXXXX")
xvfb_pid=
game_pid=
# Ends process $1 (a child of this script): politely, then for good after 5 s.
stop() {
    kill -TERM "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    [[ -n $game_pid ]] && stop "$game_pid"
    [[ -n $xvfb_pid ]] && stop "$xvfb_pid"
    # RIDGEHAUL_KEEP_WINDOW_TEST=1 keeps the captures and the game's output for a look.
    if [[ -n ${RIDGEHAUL_KEEP_WINDOW_TEST:-} ]]; then
        echo "kept $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Waits up to $2 seconds for the game's output to hold the line $1.
wait_for_line() {
    local deadline=$((SECONDS + $2))
    until grep -qxF -- "$1" "$work/game.log"; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before printing \"$1\""
        ((SECONDS < deadline)) || fail "no line \"$1\" within $2 s"
        sleep 0.2
    done
}

# Sets `window` to the game's window, waiting up to 30 s for it.
find_window() {
    window=
    local deadline=$((SECONDS + 30))
    until [[ -n $window ]]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
        ((SECONDS < deadline)) || fail "no window named Ridgehaul appeared within 30 s"
        sleep 0.2
        window=$(xdotool search --onlyvisible --name '^Ridgehaul$' 2>/dev/null | head -n1)
    done
}

# Closes the window: the game must end cleanly with status 0.
close_game() {
    kill -TERM "$game_pid"
    wait "$game_pid"
    local status=$?
    game_pid=
    grep -qxF "Ridgehaul closed" "$work/game.log" || fail "the game did not close cleanly"
    ((status == 0)) || fail "the game exited with $status"
}

# The server picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# Sanitized builds: memory errors still fail the run, but the leak report at exit lists only the
# display libraries' own allocations (the session bus, the GL driver unloaded at exit), which the
# game cannot free; the unit tests check the game's own code for leaks.
if [[ $sanitized == ON ]]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi

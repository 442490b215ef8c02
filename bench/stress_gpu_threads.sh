#!/usr/bin/env bash
# Repeats a sequence of build/bin/stress_gpu_threads on a loaded machine and counts crashes and
# hangs:
#   bench/stress_gpu_threads.sh codec|scan RUNS [AT_ONCE]
# Each run is a process of its own with a private X server (1920x1080, Mesa's software OpenGL),
# a private D-Bus session and fresh settings, data and cache folders. CORVANEL_STRESS_LOAD busy
# loops (4 unless it says otherwise) run beside the runs and end with the script. The log of each
# run that did not pass is kept in CORVANEL_STRESS_OUT (a new folder under /tmp otherwise), with
# the stacks of all threads of a crash or a hang.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${CORVANEL_BUILD_DIR:-$root/build}/bin/stress_gpu_threads"
case "${1:-}" in
  codec) filter="BM_CodecSequence" ;;
  scan) filter="BM_ScanAndTrigger" ;;
  *) echo "usage: $0 codec|scan RUNS [AT_ONCE]" >&2; exit 2 ;;
esac
runs="${2:-20}"
at_once="${3:-2}"
out="${CORVANEL_STRESS_OUT:-$(mktemp -d /tmp/stress-$1-XXXX)}"
mkdir -p "$out"
export CORVANEL_STRESS_CLIPS="${CORVANEL_STRESS_CLIPS:-$out/clips}"

loops=()
work="$(mktemp -d)"
cleanup() {
  [ "${#loops[@]}" -gt 0 ] && kill "${loops[@]}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq "${CORVANEL_STRESS_LOAD:-4}"); do (while :; do :; done) & loops+=($!); done

# One slot runs its share of the runs one after another, on an X server and bus of its own.
slot() {
  local slot="$1" dir="$work/slot$1"
  mkdir -p "$dir/rt" && chmod 700 "$dir/rt"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  dbus-daemon --session --fork --print-pid=3 --address="unix:path=$dir/rt/bus" 3>"$dir/bus" >/dev/null
  local run
  for run in $(seq "$slot" "$at_once" "$runs"); do
    local home="$dir/home$run" log="$out/run$run.log"
    mkdir -p "$home"
    DISPLAY=":$(head -1 "$dir/display")" XDG_RUNTIME_DIR="$dir/rt" \
      DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/rt/bus" HOME="$home" \
      timeout -s KILL 3600 "$bin" --benchmark_filter="$filter" >"$log" 2>&1
    local status=$?
    local verdict="pass"
    if grep -q "^HANG:" "$log"; then verdict="hang"
    elif grep -q "^CRASH:" "$log" || [ "$status" -ge 128 ]; then verdict="crash"
    elif [ "$status" -ne 0 ] || grep -q "ERROR OCCURRED" "$log"; then verdict="failed"
    fi
    echo "run $run: $verdict (status $status)"
    echo "$verdict" >"$out/verdict$run"
    [ "$verdict" = "pass" ] && mv "$log" "$out/passed-run$run.log"
    rm -rf "$home"
  done
  kill "$(cat "$dir/bus")" "$xvfb" 2>/dev/null
}

slots=()
for slot in $(seq "$at_once"); do slot "$slot" & slots+=($!); done
wait "${slots[@]}"
for verdict in pass crash hang failed; do
  printf '%s: %s  ' "$verdict" "$(cat "$out"/verdict* 2>/dev/null | grep -c -x "$verdict")"
done
echo "(logs in $out)"

# Shared by the start-up scripts (sourced, not run): a private Xvfb screen, one launch of a
# program measured from launch to its first frame on that screen, and the median of a column.
# The programs write "first frame <epoch seconds>" to standard error when
# ZTARN_TRACE_FIRST_FRAME is set.

# start_xvfb <screen>: starts Xvfb on a free display number; sets $display and $work (a
# temporary folder), both removed again when the script exits.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 2; }
  work=$(mktemp -d)
  xvfb_pid=""
  trap 'stop_xvfb' EXIT
  # Xvfb picks a free number and writes it to the given descriptor.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  display=:$(head -n1 "$work/display")
}

stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# measure_first_frame <hold> <program> [arguments...]: launches the program on $display and
# prints "<milliseconds to the first frame> <VmHWM in KiB>". With hold > 0 the program runs
# that many seconds before its peak memory is read and it is stopped; with hold 0 it is
# stopped as soon as it has written its first-frame line (at most 30 s).
measure_first_frame() {
  local hold=$1 program=$2 log=$work/run.log start pid frame hwm
  shift 2
  start=$EPOCHREALTIME
  DISPLAY=$display ZTARN_TRACE_FIRST_FRAME=1 QT_QPA_PLATFORM=xcb "$program" "$@" 2>"$log" &
  pid=$!
  if [ "$hold" = 0 ]; then
    for _ in $(seq 3000); do
      grep -q '^first frame ' "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
  else
    sleep "$hold"
  fi
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  frame=$(awk '/^first frame / {print $3; exit}' "$log")
  if [ -z "$frame" ]; then
    echo "no first-frame line from $program $*:" >&2
    cat "$log" >&2
    exit 1
  fi
  awk -v s="$start" -v f="$frame" -v h="${hwm:-0}" 'BEGIN {printf "%.1f %d\n", (f - s) * 1000, h}'
}

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

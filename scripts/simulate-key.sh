#!/usr/bin/env bash
# Drives the simulated device that the running Trevix shows, through Trevix's owner-only
# key-press socket: keys, knobs, the touch strip or screen, unplug and replug, and the record of
# what the device received. The client is the small
# trevix-simulate-key program built beside Trevix; the answer is "ok" or "error: ...".
set -euo pipefail

usage() {
  cat <<USAGE
usage: $0 <input>

Inputs of the simulated device Trevix shows:
  <key>                        press and release a key (0-based, as the device view numbers them);
                               refused, with the reason and the keys there are, for an index no
                               key has, for the keys of a Jorsk-family screen (they take tap) and
                               for a TULKARO's (they come from its network clients)
  key <n> down | up            only press, or only release, key n: the key stays held between
                               the two (key <n> press is the same as <n>)
  knob <n> left|right [ticks]  turn knob n (1-based, as the log names them) by 1 or more ticks
  knob <n> press               press and release knob n
  knob <n> down | up           only press, or only release, knob n
  tap <x> <y>                  tap the touch strip or screen at a point, as the device reports
                               it: x from the left edge, y from the top edge, except on a
                               Jorsk-family screen (Jorsk, Zebrun), whose y counts from the
                               bottom edge: the point y pixels from the top is tap <x> <461 - y>;
                               on a DunvelV3-line screen it is the touch acknowledgement that
                               screen reports, which a plug-in showing its full-screen picture
                               there gets as "deviceCoordinates"
  hold <x> <y>                 a long press there (the finger stays down for a second; the
                               same point as for tap)
  swipe left|right             swipe along the touch strip
  drag <x1> <y1> <x2> <y2>     a finger put down at the first point, drawn to the second and
                               lifted there (same coordinates as tap): a vertical drag from
                               the top edge of a Jorsk's screen pulls its control centre down
  unplug [<device>]            the device leaves as if its cable were pulled out: its
                               connection fails and the USB removal follows, so Trevix takes
                               the road of a real unplug; works also while a key is held,
                               during an upload and while the screen is locked
  replug [<device>]            an unplugged device is plugged in again (the same device: its
                               serial number, what it received so far); Trevix admits it as a
                               USB arrival a second later (while the screen is locked, at the
                               unlock)
  records [<device>] [images <folder>]
                               every request the device received since the start, oldest
                               first, one line each: number, time since the first, kind
                               (key image, command with its tag, frame, upload, ...), key,
                               size, send parameters where they are not the defaults,
                               "flag" (the record's flag byte), "flagged batch" (handed
                               over as an upload) and "stopped" where they apply; with
                               images, each key image and frame still kept is decoded into
                               <folder> as a PNG, upright as the key shows it, and its line
                               names the file. A running Trevix keeps the last 100000
                               requests and the newest 64 MiB of their payloads.
  count                        how many key images and requests the device received

<device> names one of several --simulate-device devices: its serial number (SIM-TAZMER-0002),
or its model (key or shown name) when one device of it is there. Without it: the device
shown; replug takes the one unplugged last.

Examples:
  $0 0
  $0 key 3 down; sleep 1; $0 key 3 up
  $0 knob 1 right 3
  $0 tap 250 60
  $0 key 2 down; $0 unplug; $0 replug
  $0 records images /tmp/keys

The answer is "ok" (exit 0) or "error: <why>" (exit 1). A model that shares its USB ids
with an earlier one (Bexmoor_HOME with Orvo-Dresk) is taken for that one, as the device itself
would be: "--simulate-device" says so at the start. BUILD_DIR names the build folder
(default: build beside this script's folder).
USAGE
}

if [ $# -eq 0 ]; then
  usage >&2
  exit 2
fi
case "$1" in
  -h|--help) usage; exit 0 ;;
esac
BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}"
exec "$BUILD_DIR/trevix/trevix-simulate-key" "$@"

#!/usr/bin/env bash
# The kill test as a soak, outside ./test: the exam window is killed at random
# moments KILLS times (default 1000) and after each kill the state file must
# open and hold every answer saved before it. Prints the count of kills and of
# answers checked. Needs a build (./test or scripts/build.sh) first.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TESVAR_BUILD_DIR:-$ROOT/build}"
KILLS="${1:-1000}"
export QT_QPA_PLATFORM=offscreen
TESVAR_CRASH_KILLS="$KILLS" exec "$BUILD/tests/tests_app" \
  --gtest_filter='Crash.KilledAtRandomTheStateFileKeepsEverySavedAnswer'

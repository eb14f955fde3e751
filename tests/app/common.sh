# The opening the app tests share, sourced first with the test's own arguments, PAWTRAIL ... DIR:
#   . "$(dirname "$0")/common.sh"
# `game` is the first argument and `dir` the last, emptied for the test; `fail REASON` prints the
# reason after the test's name and stops the test.
set -eu
test_name=$(basename "$0" .sh)
game=$1
for dir; do :; done  # the last argument
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$test_name: $*"; exit 1; }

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

# A copy of the content folder CONTENT in "$dir/content" with FILE (a path inside it) edited by a
# sed script; the test stops unless PATTERN is found in the edited file.
#   edited_content CONTENT FILE SED_SCRIPT PATTERN
edited_content() {
  cp -r "$1" "$dir/content"
  sed "$3" "$dir/content/$2" >"$dir/content/$2.new"
  mv "$dir/content/$2.new" "$dir/content/$2"
  grep -q "$4" "$dir/content/$2" || fail "$2 was not edited"
}

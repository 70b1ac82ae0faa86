# Shared by tools/fuzz/short and tools/fuzz/campaign (sourced, from the repository's root): builds the
# fuzz preset and gives each target its inputs.
set -euo pipefail
FUZZ_BUILD=build/fuzz
export UBSAN_OPTIONS="suppressions=$PWD/tools/fuzz/ubsan.supp:halt_on_error=1:print_stacktrace=1"
FUZZ_TARGETS=(settings_document arena_document spells_catalogue monsters_catalogue levels_catalogue
  strings_catalogue atlas_text skeleton_json font_check script_runner)

fuzz_build() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${1:-$(nproc)}"
}

# A folder of the shipped files that seed the target (libFuzzer takes folders, not single files).
fuzz_seeds() {
  local name=$1 dir=$FUZZ_BUILD/seeds/$1
  rm -rf "$dir" && mkdir -p "$dir"
  case $name in
    spells_catalogue) cp resources/data/spells.json "$dir" ;;
    monsters_catalogue) cp resources/data/monsters.json "$dir" ;;
    levels_catalogue) cp resources/data/levels.json "$dir" ;;
    strings_catalogue) cp resources/data/strings/*.json "$dir" ;;
    atlas_text) cp resources/atli/*.atlas "$dir" ;;
    skeleton_json) cp resources/spine/*.json "$dir" ;;
    font_check) cp "$FUZZ_BUILD"/resources/fonts/* "$dir" ;;
    script_runner) cp tests/scenarios/*.txt "$dir" ;;
  esac
  echo "$dir"
}

# Runs one target: new inputs go to a working folder under the build, the kept corpus and the seeds
# are only read; a crash leaves its input in $FUZZ_BUILD/found/ to be copied into tests/fuzz/corpus.
# The inputs of the deep-nesting faults are hundreds of kilobytes, so mutations stay below 64 KB.
fuzz_run() {
  local name=$1; shift
  fuzz_exec "$name" "$(fuzz_seeds "$name")" "$@"
}

# fuzz_run over a seed folder already made, for several processes of one target at once.
fuzz_exec() {
  local name=$1 seeds=$2; shift 2
  local scratch=$FUZZ_BUILD/scratch/$name
  mkdir -p "$scratch" "$FUZZ_BUILD/found"
  "$FUZZ_BUILD/tests/fuzz/fuzz_$name" "$scratch" "tests/fuzz/corpus/$name" "$seeds" \
    -dict="tests/fuzz/dict/$name.dict" -max_len=65536 -close_fd_mask=3 -rss_limit_mb=2048 \
    -artifact_prefix="$FUZZ_BUILD/found/$name-" "$@"
}

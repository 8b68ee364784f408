#!/usr/bin/env bash
# The typographer end to end against the JavaScript typographer most sites use (the npm package
# typograf, run through node with its default Russian rules), side by side on one generated realistic
# Russian text: the best wall time of a few runs of each, their ratio, and the peak memory of each.
#
#   bench/typography_vs_typograf.sh [BUILD_DIR] [MEGABYTES] [RUNS]     (defaults: build 16 3)
#
# Needs GNU time, node and npm: installs what is missing (as root, or through sudo). typograf is
# installed into a folder of its own under /tmp, only to time it.
set -euo pipefail
export LC_NUMERIC=C
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-16}
runs=${3:-3}

sudo_if_needed() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
[ -x /usr/bin/time ] || missing+=(time)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    sudo_if_needed apt-get install -y "${missing[@]}" >/dev/null
fi
peer=/tmp/vernalith-typograf-peer
if [ ! -d "$peer/node_modules/typograf" ]; then
    mkdir -p "$peer"
    npm install --silent --prefix "$peer" typograf >/dev/null
fi
# Standard input to standard output, with the package's default rules for Russian text.
cat >"$peer/typograf-filter.js" <<'JS'
const Typograf = require('typograf');
const chunks = [];
process.stdin.on('data', (chunk) => chunks.push(chunk));
process.stdin.on('end', () => {
    const typograf = new Typograf({locale: ['ru', 'en-US']});
    process.stdout.write(typograf.execute(Buffer.concat(chunks).toString('utf8')));
});
JS

cmake --build "$build" --target vernalith-cli vernalith_sample_file >/dev/null
cli="$build/cli/vernalith-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input="$work/sample.txt"
"$build/bench/vernalith_sample_file" "$megabytes" typography >"$input"
size=$(stat -c %s "$input")

# Best wall time (seconds) and the peak resident memory (MB) of the runs of one command.
measure() {
    local best="" peak=0 seconds kilobytes
    for _ in $(seq "$runs"); do
        /usr/bin/time -o "$work/time" -f '%e %M' "$@" <"$input" >/dev/null
        read -r seconds kilobytes <"$work/time"
        if [ -z "$best" ] || awk "BEGIN { exit !($seconds < $best) }"; then best=$seconds; fi
        [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    done
    echo "$best $((peak / 1024))"
}

read -r ours ourMemory < <(measure "$cli" Typography)
read -r theirs theirMemory < <(measure node --max-old-space-size=8192 "$peer/typograf-filter.js")
version=$(node -p "require('$peer/node_modules/typograf/package.json').version")
echo "Input: $(awk "BEGIN { printf \"%.1f\", $size / 1048576 }") MB of UTF-8, $(wc -l <"$input") lines; best of $runs runs; peak memory beside each."
echo
echo '| | Time | Peak memory |'
echo '|---|---|---|'
printf '| `vernalith-cli Typography` | %.2f s | %d MB |\n' "$ours" "$ourMemory"
printf '| typograf %s (node %s) | %.2f s | %d MB |\n' "$version" "$(node --version)" "$theirs" "$theirMemory"
echo
awk "BEGIN { printf \"typograf time / ours: %.0f×\n\", ($ours > 0 ? $theirs / $ours : 0) }"

#!/usr/bin/env bash
# Installs the desktop entry for a binary whose path needs escaping into a private data
# folder, then checks the entry is valid, starts that binary and handles "quorvel:" links;
# a plain path stays bare, which is all that xdg-open outside a desktop environment reads.
set -euo pipefail
source_dir=$1
binary=$2
command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is missing (desktop-file-utils)"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
folder="$home/a \$b%c"
mkdir -p "$folder"
cp "$binary" "$folder/quorvel"
export HOME=$home XDG_DATA_HOME=$home/data

desktop-file-validate "$source_dir/resources/desktop/app.quorvel.Quorvel.desktop"
"$source_dir/scripts/install-desktop-entry" "$folder/quorvel"
entry=$XDG_DATA_HOME/applications/app.quorvel.Quorvel.desktop
desktop-file-validate "$entry"
grep -qxF "Exec=\"$home/a \\\\\$b%%c/quorvel\" %u" "$entry" || { echo "wrong Exec line:"; grep '^Exec=' "$entry"; exit 1; }
grep -qxF 'MimeType=x-scheme-handler/quorvel;' "$entry"
[[ $(xdg-mime query default x-scheme-handler/quorvel) == app.quorvel.Quorvel.desktop ]] || { echo "not the link handler"; exit 1; }

plain="$home/plain"
mkdir -p "$plain"
cp "$binary" "$plain/quorvel"
"$source_dir/scripts/install-desktop-entry" "$plain/quorvel"
grep -qxF "Exec=$plain/quorvel %u" "$entry" || { echo "wrong Exec line for a plain path:"; grep '^Exec=' "$entry"; exit 1; }
echo "desktop entry ok"

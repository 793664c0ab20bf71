# shellcheck shell=bash
# Sourced first by a script test: a scratch folder `work`, removed on exit,
# that holds the home, config and app-data folders the editor runs with, so
# no run reads or writes the user's own settings or another run's; `here`,
# the script tests' folder; and the flow library (lib/flow.sh), which keeps
# its captures in the scratch folder.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

flow_dir="$work"
source "$here/lib/flow.sh"

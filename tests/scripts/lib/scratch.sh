# Sourced first by a script test: a scratch folder, removed on exit, that
# holds the home, config and app-data folders the editor runs with, so no
# run reads or writes the user's own settings or another run's.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
export TAVORLINE_SYSTEM_THEME=dark
mkdir -p "$APPDATA" "$XDG_CONFIG_HOME" "$HOME"

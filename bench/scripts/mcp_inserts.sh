#!/bin/sh
# Peak memory and time of 32 single-shape inserts through the MCP server on
# a big document, beside the same server that only loads it.
#
#     mcp_inserts.sh TAVORLINE DOCUMENT.lx.png [COMMAND]
#
# COMMAND defaults to autoshape.roundedRect; filter.invert (after a select
# all) shows an edit of every object.
set -eu
program=$1
document=$2
command=${3:-autoshape.roundedRect}

requests() {
    if [ "$command" = filter.invert ]; then
        printf '{"jsonrpc":"2.0","id":0,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"edit.selectAll"}}}\n'
    fi
    i=1
    while [ "$i" -le "$1" ]; do
        printf '{"jsonrpc":"2.0","id":%d,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"%s"}}}\n' "$i" "$command"
        i=$((i + 1))
    done
}

measure() {
    requests "$1" | /usr/bin/time -f '%M %e' "$program" mcp "$document" 2>&1 >/dev/null | tail -n 1
}

set -- $(measure 0) $(measure 32)
echo "loaded only: peak $(($1 / 1024)) MB, $2 s"
echo "32 × $command: peak $(($3 / 1024)) MB, $4 s"
awk -v a="$1" -v b="$3" -v t0="$2" -v t1="$4" \
    'BEGIN { printf "ratio of peaks %.2f; %.1f ms a request\n", b / a, (t1 - t0) * 1000 / 32 }'

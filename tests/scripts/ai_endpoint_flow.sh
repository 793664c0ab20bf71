#!/usr/bin/env bash
# Drives the AI assistant of the real editor under a virtual display against
# a local fake chat-completions endpoint started here: the key is typed into
# the endpoint window, a question is sent from AI Chat without the editor
# context, and the endpoint checks the request's path, headers and exact
# body. While the request is in flight no command line holds the key, and
# after the editor quits no file does.
set -euo pipefail
editor="$1"
source "$(dirname "$0")/lib/scratch.sh"
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset TAVORLINE_AI_API_KEY
mkdir -p "$work/endpoint"
flow_needs xdotool python3

# A key made for this run only; it reaches the endpoint on its standard input.
secret="sk-run-$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')"

cat >"$work/endpoint.py" <<'PY'
import http.server, sys, time
out = sys.argv[1]
expected = "Bearer " + sys.stdin.readline().rstrip("\n")

class Endpoint(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(out + "/body", "wb") as f:
            f.write(body)
        # What the key looked like is kept as a verdict only: no file holds it.
        with open(out + "/meta", "w") as f:
            f.write("path %s\n" % self.path)
            f.write("content-type %s\n" % self.headers.get("Content-Type", ""))
            f.write("authorization %s\n" % ("ok" if self.headers.get("Authorization") == expected else "wrong"))
        with open(out + "/count", "a") as f:
            f.write("request\n")
        time.sleep(2.0)  # the request stays in flight while the test looks at the processes
        reply = b'{"id":"x","choices":[{"index":0,"message":{"role":"assistant","content":"Fake answer."}}]}'
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
        with open(out + "/answered", "w") as f:
            f.write("yes\n")

    def log_message(self, *args):
        pass

server = http.server.HTTPServer(("127.0.0.1", 0), Endpoint)
with open(out + "/port.tmp", "w") as f:
    f.write(str(server.server_port))
import os
os.rename(out + "/port.tmp", out + "/port")
server.serve_forever()
PY
python3 "$work/endpoint.py" "$work/endpoint" <<<"$secret" &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/endpoint/port" ]] && break; sleep 0.1; done
[[ -s "$work/endpoint/port" ]] || { fail "the fake endpoint did not start"; exit 1; }
export TAVORLINE_AI_BASE_URL="http://127.0.0.1:$(cat "$work/endpoint/port")/v1/"
export TAVORLINE_AI_MODEL="fake-model"

flow_part window <<'PART'
# Not named `key`: the flow library's key presses use that name.
secret=$(cat)
[[ -n "$secret" ]] || { fail "no key on standard input"; exit 1; }

# Places in the default 1360 × 860 window: the Intelligence tab's chat
# button, AI Chat's Settings button, question field, context checkbox and
# Send, the transcript below the question's entry, and the endpoint
# window's key field and Done.
tab_chat_button="213 747"
chat_settings="862 339"
settings_key="700 429"
settings_done="641 495"
chat_question="1050 765"
chat_context_box="996 825"
chat_send="851 796"
transcript="830 395 440 300"

flow_start_editor "$work/editor.log" "$editor" --new || exit 1
flow_key Escape  # the start-up splash
flow_move 640 420

flow_key ctrl+alt+i  # the inspector on the Intelligence tab: it receives the answers
flow_click $tab_chat_button
flow_click $chat_settings
flow_click $settings_key
# Typed from standard input, so no command line holds it.
type_key() { printf '%s' "$secret" | xdotool type --window "$window" --delay 15 --file -; }
flow_input type_key
flow_click $settings_done
flow_click $chat_question
flow_type "What is on the page?"
flow_click $chat_context_box

# The endpoint holds the request for two seconds: every command line is
# looked at while curl runs.
flow_click $chat_send
flow_capture asked  # the question is in the transcript
answered() { [[ -s "$work/endpoint/answered" ]]; }
seen_curl=0
for _ in $(seq 400); do
  lines=$(ps -eo args= 2>/dev/null || true)
  if grep -qF -- "$secret" <<<"$lines"; then fail "a command line holds the key"; break; fi
  grep -q '^curl ' <<<"$lines" && seen_curl=1
  answered && break
  sleep 0.02
done
[[ $seen_curl -eq 1 ]] || fail "no curl was seen while the request was in flight"
flow_wait "the endpoint to answer" answered || fail "the endpoint never answered"
# The answer's entry appears under the question's.
flow_wait_region_change asked answer $transcript || fail "no answer appeared in the transcript"
flow_quit
PART
flow_run 90 window <<<"$secret" || fail "the assistant flow did not finish: $(tail -5 "$work/editor.log" 2>/dev/null)"
[[ "$(wc -l <"$work/endpoint/count" 2>/dev/null || echo 0)" -eq 1 ]] || fail "the endpoint did not get exactly one request"
meta=$(cat "$work/endpoint/meta" 2>/dev/null || true)
grep -qx "path /v1/chat/completions" <<<"$meta" || fail "wrong path: $meta"
grep -qx "content-type application/json" <<<"$meta" || fail "wrong content type: $meta"
grep -qx "authorization ok" <<<"$meta" || fail "the Authorization header is not the typed key: $meta"
expected='{"model":"fake-model","messages":[{"role":"system","content":"You are Tavorline'"'"'s design assistant. Answer concisely and use the supplied editor context. Never claim to have changed the document."},{"role":"user","content":"What is on the page?"}]}'
body=$(cat "$work/endpoint/body" 2>/dev/null || true)
[[ "$body" == "$expected" ]] || fail "the request body differs: $body"
# No file the editor wrote or read (workspace, logs, anything here) holds the key.
if grep -rlF -- "$secret" "$work" >&2; then fail "files hold the key"; fi
flow_end "assistant flow"

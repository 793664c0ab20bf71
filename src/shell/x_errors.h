#pragma once

namespace tavorline {

// Installs the program's X error handler: an X error is logged and the
// program goes on. Xlib's default handler ends the program, and with it every
// unsaved edit, over a request it cannot take back (answering a clipboard
// request for a window that has gone away, say). The toolkit's platform layer
// puts Xlib's default back after some of its own calls, so the shell installs
// it again before each wait for events; cheap, it sends nothing to the server.
void keep_x_errors_harmless();

}  // namespace tavorline

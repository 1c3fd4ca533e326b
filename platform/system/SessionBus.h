// The desktop session's message bus, as far as it can be seen without speaking to it.
#pragma once

// Whether the session bus's usual socket is there ($XDG_RUNTIME_DIR/bus on Linux; never on Windows).
bool SessionBusSocketThere();

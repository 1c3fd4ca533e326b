// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) as a request that the event loop picks
// up, so that the program ends the way closing its window ends it. The handler only records the signal
// and wakes the loop through a pipe; everything else happens in the loop.
#pragma once

// Installs the handlers once; returns the pipe's reading end, which becomes readable when a signal has
// come (-1 when no pipe could be made: the signals then keep their default action). On Windows, where
// the requests are Ctrl+C, a closed console, a log-off and a shut-down, there is no pipe: always -1, and
// the loop asks TakeTerminationRequest whenever it wakes.
int WatchTerminationSignals();

// True once for each batch of signals that came since the last call; empties the pipe.
bool TakeTerminationRequest();

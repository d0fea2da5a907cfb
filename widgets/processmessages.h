// Lets the program repaint and run its timers inside long work without running user input there.
#pragma once

// Processes pending events except user input: clicks and keys that arrive meanwhile, also ones posted to the
// queue, are held back and queued again afterwards, so they run once control is back in the event loop.
void ProcessPendingMessages();

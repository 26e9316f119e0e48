// w32crt: the console key input, on every platform (the name is the module's of old).
// Key presses waiting in the console input queue (or the terminal), without
// the modifier keys.
#pragma once

// True when a key press is waiting; it stays in the queue.
bool KeyPressed();

// The character of the next key press (0 for keys without one); blocks.
// Throws std::runtime_error when the console input cannot be read.
char ReadKey();

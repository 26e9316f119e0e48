// Console key input: key presses waiting in the console input queue (or the
// terminal), without the modifier keys.
#pragma once

#include <cstdint>

// True for Ctrl, Shift, Alt, Caps Lock, Num Lock and Scroll Lock.
bool IsModifierKey(uint16_t code);

// True when a key press is waiting; it stays in the queue.
bool KeyPressed();

// The character of the next key press (0 for keys without one); blocks.
// Throws std::runtime_error when the console input cannot be read.
char ReadKey();

// The search for differences and the resynchronisation after them.
#pragma once

// Compares the open pair in buffA and buffB; returns the number of blocks reported.
int compareLoop();

// Looks for a candidate resync pair from slot a0 of buffA and b0 of buffB;
// pairs equal at the head of both windows are consumed. Returns 1 with a candidate set.
int findSync(int a0, int b0);

// Extends the pending candidate as far as both windows allow, replacing it when it fails.
void verifySync();

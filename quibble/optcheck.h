// Option checks, once every option is scanned, and the settings report.
#pragma once

// Settles conflicts, makes implied settings, builds the line-number format.
void checkOptions();

// The settings report into the debug log; pairsAtOnce: how many pairs the
// run compares at once.
void reportOptions(int pairsAtOnce);

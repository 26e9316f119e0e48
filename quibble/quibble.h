// The run sequence of quibble.
#pragma once

int quibbleMain(int argc, char** argv);

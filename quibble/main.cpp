/*
 * Runs the program by passing the command line to quibbleMain, whose result becomes the exit
 * status.
 */
#include "quibble.h"

int main(int argc, char** argv) { return quibbleMain(argc, argv); }

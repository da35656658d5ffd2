/*
 * Passes the arguments to korvani::run, whose result becomes the exit status.
 */
#include "app/app.h"

int main(int argc, char** argv) { return korvani::run(argc, argv); }

/*
 * Forwards the process's arguments to lib::main, which ends the process itself.
 */
#include "shell/startup.hpp"

int main(int argc, char** argv) { return lib::main(argc, argv); }

// Ends with the status given as its argument: checks that the Wine launchers
// hand a program's exit code through to CTest.
#include <cstdlib>

int main(int argc, char** argv) { return argc > 1 ? std::atoi(argv[1]) : 0; }

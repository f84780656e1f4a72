// Program entry: the start-up order lives in startup/StartUp.cpp.
#include "startup/StartUp.h"

int main(int argc, char** argv) { return jixMain(argc, argv); }

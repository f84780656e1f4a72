#include "startup/StartUp.h"
int jixMain(int, char**) { return 0; }

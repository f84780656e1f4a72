#pragma once
// Program entry and the fixed start-up order.
int jixMain(int argc, char** argv);

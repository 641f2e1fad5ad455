// Simrunner: runs a display firmware plug-in for the simulator front end, or alone on a setup file.
#include "simrunner/host_start.h"

int main(int argc, char** argv)
{
    return simrunner::hostMain(argc, argv);
}

/*
 * Hands the process to RunVelk and returns its exit code.
 */
#include "shell/startup.h"

int main(int argc, char *argv[])
{
    return RunVelk(argc, argv);
}

#pragma once
// The program's entry: sets up the application and runs Main.
int RunVelk(int argc, char *argv[]);

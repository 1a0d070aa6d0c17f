// The program's start: the start-up files, the title screen and the main loop.
#pragma once

namespace dugout {

// Runs the program in the working directory with the console already set up;
// returns the exit status. The end of input is turned into its status here;
// a fatal file error is thrown on once the terminal has been restored.
int run_dugout();

void titel_scr();

}  // namespace dugout

// The program's start: the start-up files, the title screen and the main loop.
#pragma once

namespace dugout {

// Runs the program in the working directory with the console already set up;
// returns the exit status. Fatal file errors and the end of input are turned
// into their status here, after the terminal has been restored.
int run_dugout();

void titel_scr();

}  // namespace dugout

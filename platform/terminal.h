// The terminal a program was started from. A game is not a console program: started
// from a file manager it has no terminal and opens none, yet started from a shell its
// messages, usage text and reports still go to that shell, or wherever it redirected
// them.
#pragma once

namespace platform {

// The first thing main() does (after RunAsIsolatedChild): standard output and error
// reach the terminal the program was started from, unless they were handed over
// already (a pipe, a file, the terminal itself); without a terminal they go nowhere.
void UseParentTerminal();

}  // namespace platform

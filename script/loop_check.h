// Loops that never end their logic step, where the compiled function shows it: the
// script check warns about them (a step that runs on is reported at run time too).
#pragma once
#include <string>
#include <vector>

#include "script/script.h"

namespace script {

struct EndlessLoop {
  int instruction = 0;  // the while, or the goto that loops back
  std::string warning;  // English, for the check
};

// The loops of a function whose jumps are filled that a thread, once in them, never
// leaves and never waits in: no wait of a step or more, no break, return or jump out,
// no call that may wait or end the thread; and a while whose condition is a constant
// other than 0, or one that nothing in the loop can change (only waits of less than a
// step in it, no value function in the condition).
std::vector<EndlessLoop> FindEndlessLoops(const TScriptFunction& function);

}  // namespace script

// A POSIX program always starts with the standard streams its parent gave it.
#include "platform/terminal.h"

namespace platform {

void UseParentTerminal() {}

}  // namespace platform

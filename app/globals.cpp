// The two global containers, in one translation unit so their order is fixed:
// Frame first, then Scene; destroyed in the reverse order after main returns.
#include "app/frame.h"

Frame g_frame;

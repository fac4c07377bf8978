// The two global containers, in one translation unit so their order is fixed:
// Frame first, then Scene; destroyed in the reverse order after main returns.
#include "app/frame.h"
#include "app/scene.h"

Frame g_frame;
Scene g_scene;

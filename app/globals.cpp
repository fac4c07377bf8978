// The global containers, in one translation unit so their order is fixed: Frame first,
// then Scene, then the sound system; destroyed in the reverse order after main returns.
#include "app/frame.h"
#include "app/scene.h"
#include "audio/sound_system.h"

Frame g_frame;
Scene g_scene;
audio::CSoundSystem g_sound;

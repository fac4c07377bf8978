/*
 * Registers four script commands under the Audio owner. Each command forwards its arguments to the
 * bound sound system and does nothing while none is bound. The table is built on the first call to
 * ScriptApi and is shared after that.
 */
#include "audio/script_api.h"

#include "audio/sound_system.h"

namespace audio {

namespace {

void PlayMusic(TScriptArg* s, int) {
  if (Bound().sounds) Bound().sounds->PlayMusic(s[0].text);
}
void SetMusicVolume(TScriptArg* s, int) {
  if (Bound().sounds) Bound().sounds->SetMusicVolume(s[0].number);
}
void StopMusic(TScriptArg*, int) {
  if (Bound().sounds) Bound().sounds->StopMusic();
}
void PlaySoundDirect(TScriptArg* s, int) {
  if (Bound().sounds) Bound().sounds->PlaySoundDirect(s[0].text, s[1].number);
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Audio.PlayMusic", &PlayMusic},
    {"Audio.SetMusicVolume", &SetMusicVolume},
    {"Audio.StopMusic", &StopMusic},
    {"Audio.PlaySoundDirect", &PlaySoundDirect},
};

}  // namespace

const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::Audio, kCommands, {}, {}};
  return table;
}

}  // namespace audio

#include "world/script_api.h"

#include "world/player_resources.h"
#include "world/position_commands.h"

namespace world {

namespace {

namespace pos = position;

// Handlers read the number field of the first N call slots (the slots always hold 32;
// those past the argument count keep the previous call's values).
template <int N>
struct Numbers {
  float a[N > 0 ? N : 1] = {};
  explicit Numbers(const TScriptArg* slots) {
    for (int i = 0; i < N; ++i) a[i] = slots[i].number;
  }
};

template <void (*F)(const float*, int), int N>
void Command(TScriptArg* slots, int count) {
  F(Numbers<N>(slots).a, count);
}

template <void (*F)(int, const float*, int), int Axis, int N>
void AxisCommand(TScriptArg* slots, int count) {
  F(Axis, Numbers<N>(slots).a, count);
}

void GainMetal(TScriptArg* slots, int) { Player().GainMetal(slots[0].number); }
void GainEnergy(TScriptArg* slots, int) { Player().GainEnergy(slots[0].number); }

// A missing energy cost counts as 0: the expression engine leaves absent arguments unset.
float TryCostResource(const float* args, int count) {
  return Player().TryCost(args[0], count >= 2 ? args[1] : 0.0f) ? 1.0f : 0.0f;
}
float MetalRatio() { return Player().MetalRatio(); }
float EnergyRatio() { return Player().EnergyRatio(); }

#define ORVANE_AXIS_COMMANDS(X, I)                                                  \
  {"Position.Rotate" #X, &AxisCommand<pos::Rotate, I, 3>},                         \
  {"Position.SetRotate" #X "MaxSpeed", &AxisCommand<pos::SetRotateMaxSpeed, I, 1>}, \
  {"Position.SetRotate" #X "MaxAccelerate", &AxisCommand<pos::SetRotateMaxAccelerate, I, 1>}, \
  {"Position.SetRotate" #X "DistanceDecay", &AxisCommand<pos::SetRotateDistanceDecay, I, 1>}, \
  {"Position.SetRotate" #X "SpeedDecay", &AxisCommand<pos::SetRotateSpeedDecay, I, 1>}, \
  {"Position.SetRotate" #X "Accelerate", &AxisCommand<pos::SetRotateAccelerate, I, 1>}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Position.SetType", &Command<pos::SetType, 1>},
    {"Position.MoveXYZ", &Command<pos::MoveXYZ, 5>},
    {"Position.SetMaxSpeed", &Command<pos::SetMaxSpeed, 1>},
    {"Position.SetMaxAccelerate", &Command<pos::SetMaxAccelerate, 1>},
    {"Position.SetDistanceDecay", &Command<pos::SetDistanceDecay, 1>},
    {"Position.SetSpeedDecay", &Command<pos::SetSpeedDecay, 1>},
    {"Position.SetAccelerate", &Command<pos::SetAccelerate, 3>},
    {"Position.RelativeRotateXYZ", &Command<pos::RelativeRotateXYZ, 3>},
    ORVANE_AXIS_COMMANDS(X, 0),
    ORVANE_AXIS_COMMANDS(Y, 1),
    ORVANE_AXIS_COMMANDS(Z, 2),
    {"Position.AngleTurnToSpeed", &Command<pos::AngleTurnToSpeed, 0>},
    {"Player.GainMetal", &GainMetal},
    {"Player.GainEnergy", &GainEnergy},
};
#undef ORVANE_AXIS_COMMANDS

const script_api::VariableHandlerEntry kVariables[] = {
    {"Position.X", &pos::GetX, &pos::SetX},
    {"Position.Y", &pos::GetY, &pos::SetY},
    {"Position.Z", &pos::GetZ, &pos::SetZ},
    {"Position.RotX", &pos::GetRotX, &pos::SetRotX},
    {"Position.RotY", &pos::GetRotY, &pos::SetRotY},
    {"Position.RotZ", &pos::GetRotZ, &pos::SetRotZ},
    {"Position.SpeedX", &pos::GetSpeedX, &pos::SetSpeedX},
    {"Position.SpeedY", &pos::GetSpeedY, &pos::SetSpeedY},
    {"Position.SpeedZ", &pos::GetSpeedZ, &pos::SetSpeedZ},
    {"Position.RotateSpeedX", &pos::GetRotateSpeedX, &pos::SetRotateSpeedX},
    {"Position.RotateSpeedY", &pos::GetRotateSpeedY, &pos::SetRotateSpeedY},
    {"Position.RotateSpeedZ", &pos::GetRotateSpeedZ, &pos::SetRotateSpeedZ},
    {"Position.CheckInSceneBoarder", &pos::CheckInSceneBoarder},
    {"Scene.BoarderMinX", &pos::GetBoarderMinX, &pos::SetBoarderMinX},
    {"Scene.BoarderMaxX", &pos::GetBoarderMaxX, &pos::SetBoarderMaxX},
    {"Scene.BoarderMinY", &pos::GetBoarderMinY, &pos::SetBoarderMinY},
    {"Scene.BoarderMaxY", &pos::GetBoarderMaxY, &pos::SetBoarderMaxY},
    {"Scene.BoarderMinZ", &pos::GetBoarderMinZ, &pos::SetBoarderMinZ},
    {"Scene.BoarderMaxZ", &pos::GetBoarderMaxZ, &pos::SetBoarderMaxZ},
    {"Player.Metal", nullptr, nullptr, &Player().metal},
    {"Player.Energy", nullptr, nullptr, &Player().energy},
    {"Player.MaxMetal", nullptr, nullptr, &Player().maxMetal},
    {"Player.MaxEnergy", nullptr, nullptr, &Player().maxEnergy},
    {"Player.MetalRatio", &MetalRatio},
    {"Player.EnergyRatio", &EnergyRatio},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"Player.TryCostResource", &TryCostResource},
};

}  // namespace

const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::World, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace world

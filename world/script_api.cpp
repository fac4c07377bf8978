/*
 * Gathers the world's script handlers for motion, scene border and player resources into one
 * static table that the World owns. Commands wrap position functions through NumberCommand with a
 * declared argument count. Variables pair a getter with an optional setter. Functions take the raw
 * argument array. Player handlers look up the bound player on every call and do nothing, or return
 * 0, when none is bound.
 */
#include "world/script_api.h"

#include "script/handler_glue.h"
#include "world/binding.h"
#include "world/player_resources.h"
#include "world/position_commands.h"

namespace world {

namespace {

namespace pos = position;
using script_glue::NumberCommand;
using script_glue::Numbers;

// Fixes the axis at compile time so one position function serves X, Y and Z; for example,
// OnAxis<pos::Rotate, 1> calls Rotate(1, a, count).
template <void (*F)(int, Numbers, int), int Axis>
void OnAxis(Numbers a, int count) {
  F(Axis, a, count);
}

// The player is looked up through the binding on each call, so the handlers keep no pointer and
// follow whichever player is bound at that moment.
PlayerResources* Player() { return Bound().player; }

void GainMetal(Numbers a) {
  if (PlayerResources* p = Player()) p->GainMetal(a[0]);
}
void GainEnergy(Numbers a) {
  if (PlayerResources* p = Player()) p->GainEnergy(a[0]);
}

// A missing energy cost counts as 0: the expression engine leaves absent arguments unset.
float TryCostResource(const float* args, int count) {
  PlayerResources* p = Player();
  // Yields 1 only when a player exists and TryCost accepts both costs; with one argument, args[1]
  // is never read, so TryCostResource(20) asks 20 and 0.
  return p && p->TryCost(args[0], count >= 2 ? args[1] : 0.0f) ? 1.0f : 0.0f;
}
// Without a player both ratios read as 0.
float MetalRatio() { return Player() ? Player()->MetalRatio() : 0.0f; }
float EnergyRatio() { return Player() ? Player()->EnergyRatio() : 0.0f; }

// The stocks and ceilings as variables: read and written in place.
template <float PlayerResources::*Field>
float GetStock() {
  // Field is a pointer to member, so GetStock<&PlayerResources::metal> reads the player's metal;
  // with no player the read gives 0.
  return Player() ? Player()->*Field : 0.0f;
}
template <float PlayerResources::*Field>
void SetStock(float v) {
  // A write with no player is dropped; otherwise the value is stored as given, with no check
  // against the ceiling here.
  if (PlayerResources* p = Player()) p->*Field = v;
}

// Expands to six entries for one axis, pasting the letter into each name: (Y, 1) gives
// "Position.RotateY" with 3 numbers and five "Position.SetRotateY…" setters with 1 number each,
// all passing axis 1.
#define ORVANE_AXIS_COMMANDS(X, I)                                                                    \
  {"Position.Rotate" #X, &NumberCommand<&OnAxis<pos::Rotate, I>, 3>},                                 \
  {"Position.SetRotate" #X "MaxSpeed", &NumberCommand<&OnAxis<pos::SetRotateMaxSpeed, I>, 1>},         \
  {"Position.SetRotate" #X "MaxAccelerate", &NumberCommand<&OnAxis<pos::SetRotateMaxAccelerate, I>, 1>}, \
  {"Position.SetRotate" #X "DistanceDecay", &NumberCommand<&OnAxis<pos::SetRotateDistanceDecay, I>, 1>}, \
  {"Position.SetRotate" #X "SpeedDecay", &NumberCommand<&OnAxis<pos::SetRotateSpeedDecay, I>, 1>},     \
  {"Position.SetRotate" #X "Accelerate", &NumberCommand<&OnAxis<pos::SetRotateAccelerate, I>, 1>}

// Each entry pairs a script name with its handler; the integer after the function is the argument
// count the entry is declared with. AngleTurnToSpeed is declared with 0. The macro is undefined
// right after the table, so its name stays local to it.
const script_api::CommandHandlerEntry kCommands[] = {
    {"Position.SetType", &NumberCommand<&pos::SetType, 1>},
    {"Position.MoveXYZ", &NumberCommand<&pos::MoveXYZ, 5>},
    {"Position.SetMaxSpeed", &NumberCommand<&pos::SetMaxSpeed, 1>},
    {"Position.SetMaxAccelerate", &NumberCommand<&pos::SetMaxAccelerate, 1>},
    {"Position.SetDistanceDecay", &NumberCommand<&pos::SetDistanceDecay, 1>},
    {"Position.SetSpeedDecay", &NumberCommand<&pos::SetSpeedDecay, 1>},
    {"Position.SetAccelerate", &NumberCommand<&pos::SetAccelerate, 3>},
    {"Position.RelativeRotateXYZ", &NumberCommand<&pos::RelativeRotateXYZ, 3>},
    ORVANE_AXIS_COMMANDS(X, 0),
    ORVANE_AXIS_COMMANDS(Y, 1),
    ORVANE_AXIS_COMMANDS(Z, 2),
    {"Position.AngleTurnToSpeed", &NumberCommand<&pos::AngleTurnToSpeed, 0>},
    {"Player.GainMetal", &NumberCommand<&GainMetal, 1>},
    {"Player.GainEnergy", &NumberCommand<&GainEnergy, 1>},
};
#undef ORVANE_AXIS_COMMANDS

// Entries without a setter (CheckInSceneBoarder, MetalRatio, EnergyRatio) are read-only. Scripts
// must use the names exactly as spelled here.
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
    {"Player.Metal", &GetStock<&PlayerResources::metal>, &SetStock<&PlayerResources::metal>},
    {"Player.Energy", &GetStock<&PlayerResources::energy>, &SetStock<&PlayerResources::energy>},
    {"Player.MaxMetal", &GetStock<&PlayerResources::maxMetal>, &SetStock<&PlayerResources::maxMetal>},
    {"Player.MaxEnergy", &GetStock<&PlayerResources::maxEnergy>, &SetStock<&PlayerResources::maxEnergy>},
    {"Player.MetalRatio", &MetalRatio},
    {"Player.EnergyRatio", &EnergyRatio},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"Player.TryCostResource", &TryCostResource},
};

}  // namespace

// The table is built on the first call as a function-local static and returned by reference; the
// arrays it points to live for the whole program.
const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::World, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace world

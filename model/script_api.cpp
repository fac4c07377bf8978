/*
 * Builds, on first call, the handler table for the Object family: the commands, the three
 * part-position variables with a reader and a writer each, and the value functions, all owned by
 * the model. The arrays and the table are function statics, so every call returns the same table.
 */
#include "model/script_api.h"

#include "model/object_commands.h"

namespace model {

const script_api::HandlerTable& ScriptApi() {
  using namespace commands;
  // Script names and handler names differ for the lock commands: LockPartFromPostureAnimation
  // calls LockPart and UnLockPartToPostureAnimation calls UnlockPart.
  static const script_api::CommandHandlerEntry kCommands[] = {
      {"Object.Move", &Move},
      {"Object.MoveDelta", &MoveDelta},
      {"Object.RotateAroundX", &RotateAroundX},
      {"Object.RotateAroundY", &RotateAroundY},
      {"Object.RotateAroundZ", &RotateAroundZ},
      {"Object.Show", &Show},
      {"Object.Hide", &Hide},
      {"Object.SelectPart", &SelectPart},
      {"Object.GetPartIndex", &GetPartIndex},
      {"Object.MapPartPositionToGlobal", &MapPartPositionToGlobal},
      {"Object.MapPartSpeedToGlobal", &MapPartSpeedToGlobal},
      {"Object.SwitchPosture", &SwitchPosture},
      {"Object.ChangePartAmbient", &ChangePartAmbient},
      {"Object.ChangePartDiffuse", &ChangePartDiffuse},
      {"Object.ChangePartSpecular", &ChangePartSpecular},
      {"Object.ChangePartEmmisive", &ChangePartEmmisive},
      {"Object.ChangePartSpecularPower", &ChangePartSpecularPower},
      {"Object.LockPartFromPostureAnimation", &LockPart},
      {"Object.UnLockPartToPostureAnimation", &UnlockPart},
      {"Object.GetShaderConstantsID", &GetShaderConstantsID},
      {"Object.SetShaderConstant", &SetShaderConstant},
      {"Object.EmitAnim", &EmitAnim},
      {"Object.PullStripe", &PullStripe},
      {"Object.KillStripe", &KillStripe},
  };
  // Each variable entry pairs the reader with the writer of the same coordinate.
  static const script_api::VariableHandlerEntry kVariables[] = {
      {"Object.PartPosX", &PartPosX, &SetPartPosX},
      {"Object.PartPosY", &PartPosY, &SetPartPosY},
      {"Object.PartPosZ", &PartPosZ, &SetPartPosZ},
  };
  // CreateStripe sits among the functions, not the commands, since its handler returns a float
  // result to the script, unlike PullStripe and KillStripe.
  static const script_api::FunctionHandlerEntry kFunctions[] = {
      {"Object.GetPartPosX", &GetPartPosX}, {"Object.GetPartPosY", &GetPartPosY},
      {"Object.GetPartPosZ", &GetPartPosZ}, {"Object.GetPartRotX", &GetPartRotX},
      {"Object.GetPartRotY", &GetPartRotY}, {"Object.GetPartRotZ", &GetPartRotZ},
      {"Object.CreateStripe", &CreateStripe},
  };
  static const script_api::HandlerTable table{script_api::Owner::Model, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace model

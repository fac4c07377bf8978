#include "model/script_api.h"

#include "model/object_commands.h"

namespace model {

// Object.EmitAnim, Object.CreateStripe, Object.PullStripe and Object.KillStripe emit
// into the effect lists; they stay without a handler until those lists exist.
const script_api::HandlerTable& ScriptApi() {
  using namespace commands;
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
  };
  static const script_api::VariableHandlerEntry kVariables[] = {
      {"Object.PartPosX", &PartPosX, &SetPartPosX},
      {"Object.PartPosY", &PartPosY, &SetPartPosY},
      {"Object.PartPosZ", &PartPosZ, &SetPartPosZ},
  };
  static const script_api::FunctionHandlerEntry kFunctions[] = {
      {"Object.GetPartPosX", &GetPartPosX}, {"Object.GetPartPosY", &GetPartPosY},
      {"Object.GetPartPosZ", &GetPartPosZ}, {"Object.GetPartRotX", &GetPartRotX},
      {"Object.GetPartRotY", &GetPartRotY}, {"Object.GetPartRotZ", &GetPartRotZ},
  };
  static const script_api::HandlerTable table{script_api::Owner::Model, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace model

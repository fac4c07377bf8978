// The "Object." commands, value functions and variables: they act on the current object
// instance (CurrentObjectInstance) and do nothing (values read 0) without one. Handlers
// take the command's call slots and the number of arguments written in the call.
#pragma once
#include "script/script.h"

namespace model::commands {

void Move(TScriptArg* s, int count);
void MoveDelta(TScriptArg* s, int count);
void RotateAroundX(TScriptArg* s, int count);
void RotateAroundY(TScriptArg* s, int count);
void RotateAroundZ(TScriptArg* s, int count);
void Show(TScriptArg* s, int count);
void Hide(TScriptArg* s, int count);
void SelectPart(TScriptArg* s, int count);
void GetPartIndex(TScriptArg* s, int count);
void MapPartPositionToGlobal(TScriptArg* s, int count);
void MapPartSpeedToGlobal(TScriptArg* s, int count);
void SwitchPosture(TScriptArg* s, int count);
void ChangePartAmbient(TScriptArg* s, int count);
void ChangePartDiffuse(TScriptArg* s, int count);
void ChangePartSpecular(TScriptArg* s, int count);
void ChangePartEmmisive(TScriptArg* s, int count);
void ChangePartSpecularPower(TScriptArg* s, int count);
void LockPart(TScriptArg* s, int count);
void UnlockPart(TScriptArg* s, int count);
void GetShaderConstantsID(TScriptArg* s, int count);
void SetShaderConstant(TScriptArg* s, int count);
// From a part, or from the current animation instance without a current instance.
void EmitAnim(TScriptArg* s, int count);
void PullStripe(TScriptArg* s, int count);
void KillStripe(TScriptArg* s, int count);
float CreateStripe(const float* a, int count);

float GetPartPosX(const float* a, int count);
float GetPartPosY(const float* a, int count);
float GetPartPosZ(const float* a, int count);
float GetPartRotX(const float* a, int count);
float GetPartRotY(const float* a, int count);
float GetPartRotZ(const float* a, int count);

float PartPosX();
float PartPosY();
float PartPosZ();
void SetPartPosX(float v);
void SetPartPosY(float v);
void SetPartPosZ(float v);

}  // namespace model::commands

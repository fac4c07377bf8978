// The Position commands and variables: they act on the current position record and do
// nothing (variables read 0) when there is none. Commands take their numbers in a and the
// count of arguments written in the call; a holds at least the declared parameters.
// The scene border variables act on the bound border (world/binding.h).
#pragma once
#include <span>

namespace world::position {

void SetType(std::span<const float> a, int count);
void MoveXYZ(std::span<const float> a, int count);
void SetMaxSpeed(std::span<const float> a, int count);
void SetMaxAccelerate(std::span<const float> a, int count);
void SetDistanceDecay(std::span<const float> a, int count);
void SetSpeedDecay(std::span<const float> a, int count);
void SetAccelerate(std::span<const float> a, int count);
void RelativeRotateXYZ(std::span<const float> a, int count);
void AngleTurnToSpeed(std::span<const float> a, int count);

// The per-axis families; axis 0 is X, 1 Y, 2 Z.
void Rotate(int axis, std::span<const float> a, int count);
void SetRotateMaxSpeed(int axis, std::span<const float> a, int count);
void SetRotateMaxAccelerate(int axis, std::span<const float> a, int count);
void SetRotateDistanceDecay(int axis, std::span<const float> a, int count);
void SetRotateSpeedDecay(int axis, std::span<const float> a, int count);
void SetRotateAccelerate(int axis, std::span<const float> a, int count);

// Variables. Writing a position or speed leaves the matrices to the next step; writing
// an angle stops that axis and rebuilds both matrices at once.
float GetX();
float GetY();
float GetZ();
void SetX(float v);
void SetY(float v);
void SetZ(float v);
float GetRotX();
float GetRotY();
float GetRotZ();
void SetRotX(float v);
void SetRotY(float v);
void SetRotZ(float v);
float GetSpeedX();
float GetSpeedY();
float GetSpeedZ();
void SetSpeedX(float v);
void SetSpeedY(float v);
void SetSpeedZ(float v);
float GetRotateSpeedX();
float GetRotateSpeedY();
float GetRotateSpeedZ();
void SetRotateSpeedX(float v);
void SetRotateSpeedY(float v);
void SetRotateSpeedZ(float v);
float CheckInSceneBoarder();

// The scene border variables.
float GetBoarderMinX();
float GetBoarderMinY();
float GetBoarderMinZ();
float GetBoarderMaxX();
float GetBoarderMaxY();
float GetBoarderMaxZ();
void SetBoarderMinX(float v);
void SetBoarderMinY(float v);
void SetBoarderMinZ(float v);
void SetBoarderMaxX(float v);
void SetBoarderMaxY(float v);
void SetBoarderMaxZ(float v);

}  // namespace world::position

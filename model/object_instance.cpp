/*
 * Builds and steps object instances: Create binds a type, records the instance in a registry of
 * bound instances and places each part at the type's offset and rotation, while Update steps each
 * part's channels and then chains world matrices from parent to child. SwitchPosture either jumps
 * parts to a posture or starts linear moves toward it. The registry lets ForgetType empty every
 * instance of a type before that type goes away, and Clear and the destructor take the instance
 * out of it.
 */
#include "model/object_instance.h"

#include "platform/ascii.h"
#include "render/renderer.h"
#include "shell/report.h"

namespace {

// Instances bound to a type; a type that goes empties them first.
std::vector<CObject3DComplexStatus*> g_bound;

// Swap-and-pop removal: the last entry moves into slot i and gets its registryIndex rewritten, so
// every stored index keeps matching its slot; when o is itself the last entry the swap is a
// self-assignment before the pop.
void Unregister(CObject3DComplexStatus& o) {
  int i = o.registryIndex;
  if (i < 0) return;
  g_bound[i] = g_bound.back();
  g_bound[i]->registryIndex = i;
  g_bound.pop_back();
  o.registryIndex = -1;
}

// Stops every channel and places the part at (p, r).
void Place(PositionRecord& m, const Vector3& p, const Vector3& r) {
  TranslationInterpolator& t = m.translation;
  t.position = p;
  t.mode = 0;
  t.velocity = {};
  t.accelerate = {};
  m.rotationX.SetAngle(r.x);
  m.rotationY.SetAngle(r.y);
  m.rotationZ.SetAngle(r.z);
}

// The local rotation is RotZ * RotY * RotX of the channel angles, and the position is applied
// after it, so world = rotation * T(position).
void BuildLocal(PositionRecord& m) {
  m.rotation = Matrix::RotationZ(m.rotationZ.angle) * Matrix::RotationY(m.rotationY.angle) *
               Matrix::RotationX(m.rotationX.angle);
  const Vector3& p = m.translation.position;
  m.world = m.rotation * Matrix::Translation(p.x, p.y, p.z);
}

}  // namespace

namespace model {

// Walks backwards because Clear removes an entry by moving the last one into its slot; the size
// check keeps i valid after earlier removals have shrunk the vector.
void ForgetType(const TObject3DComplex* type) {
  for (size_t i = g_bound.size(); i-- > 0;)
    if (i < g_bound.size() && g_bound[i]->type == type) g_bound[i]->Clear();
}

}  // namespace model

CObject3DComplexStatus::~CObject3DComplexStatus() {
  Clear();
  CurrentObjectInstance::Forget(this);
}

void CObject3DComplexStatus::Clear() {
  Unregister(*this);
  type = nullptr;
  parts.clear();
  selectedPart = nullptr;
  shaderConstants.clear();
}

void CObject3DComplexStatus::Create(TObject3DComplex* t) {
  Clear();
  if (!t) {
    report::ObjectMessage(name, "Input is NULL");
    return;
  }
  if (t->PartCount() == 0) {
    report::ObjectMessage(name, "Input Obj has no part");
    return;
  }
  type = t;
  // The index is taken before push_back, so it equals the slot the new entry lands in.
  registryIndex = static_cast<int>(g_bound.size());
  g_bound.push_back(this);
  shaderConstants = t->shader.MakeValueList();
  parts.resize(static_cast<size_t>(t->PartCount()));
  for (int i = 0; i < t->PartCount(); ++i) {
    const TObject3DPart& tp = t->parts[i];
    CPartState& s = parts[i];
    s.parentIndex = tp.parentIndex;
    s.material = DefaultMaterial();
    Place(s.motion, tp.offset, tp.rotation);
    BuildLocal(s.motion);
  }
}

CPartState* CObject3DComplexStatus::Part(int i) {
  return i >= 0 && i < PartCount() ? &parts[i] : nullptr;
}

int CObject3DComplexStatus::FindPart(std::string_view partName) const {
  if (!type) return -1;
  std::string lower = ascii::Lower(partName);
  for (int i = 0; i < PartCount(); ++i)
    if (type->parts[i].name == lower) return i;
  return -1;
}

void CObject3DComplexStatus::Update(const Matrix& ownerRotation, const Matrix& ownerWorld) {
  for (CPartState& s : parts) {
    PositionRecord& m = s.motion;
    m.translation.Step();
    m.rotationX.Step();
    m.rotationY.Step();
    m.rotationZ.Step();
    BuildLocal(m);
  }
  // Parents precede their children, so one pass builds every world matrix.
  for (CPartState& s : parts) {
    const PositionRecord& m = s.motion;
    // A part with a negative parent index hangs directly from the owner's matrices.
    if (s.parentIndex < 0) {
      s.worldRotation = m.rotation * ownerRotation;
      s.world = m.world * ownerWorld;
    } else {
      const CPartState& parent = parts[s.parentIndex];
      s.worldRotation = m.rotation * parent.worldRotation;
      s.world = m.world * parent.world;
    }
  }
}

void CObject3DComplexStatus::SwitchPosture(int posture, int mode, int frames) {
  if (!type) return;
  // Postures are numbered from 1 in the call, so posture 1 reads entry 0.
  const TPosture* p = type->Posture(posture - 1);
  if (!p) return;
  // Mode 1 with frames of 0 or less also jumps at once; any mode other than 0 or 1 changes
  // nothing, e.g. mode 2 returns here.
  bool atOnce = mode == 0 || (mode == 1 && frames <= 0);
  if (!atOnce && mode != 1) return;
  // A posture shorter than the part list leaves the parts without a pose alone.
  size_t n = std::min(parts.size(), p->size());
  for (size_t i = 0; i < n; ++i) {
    CPartState& s = parts[i];
    // Locked parts keep their present motion for both the jump and the linear move.
    if (s.locked) continue;
    const TPose& pose = (*p)[i];
    if (atOnce) {
      Place(s.motion, {pose.x, pose.y, pose.z}, {pose.rx, pose.ry, pose.rz});
    } else {
      s.motion.translation.StartLinear({pose.x, pose.y, pose.z}, frames);
      s.motion.rotationX.StartLinear(pose.rx, frames);
      s.motion.rotationY.StartLinear(pose.ry, frames);
      s.motion.rotationZ.StartLinear(pose.rz, frames);
    }
  }
}

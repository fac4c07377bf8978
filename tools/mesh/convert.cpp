// The importer hands over a left-handed scene (the engine's handedness: z mirrored,
// triangles wound clockwise, texture v downwards), so node transforms and keys only need
// taking apart into the engine's offsets and angles.
#include "convert.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/DefaultLogger.hpp>
#include <assimp/Importer.hpp>
#include <assimp/Logger.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>

#include "platform/isolate.h"
#include "wire.h"

namespace mesh_tool {

namespace {

struct NodeInfo {
  const aiNode* node;
  double scale;  // uniform scale of the node's own space (its parents' and its own)
};

bool Uniform(const aiVector3D& s) {
  return std::fabs(s.x - s.y) <= 1e-4 * std::fabs(s.x) && std::fabs(s.x - s.z) <= 1e-4 * std::fabs(s.x);
}

std::array<double, 3> Angles(const aiQuaternion& q) {
  aiMatrix3x3 r = q.GetMatrix();
  const double m[3][3] = {{r.a1, r.a2, r.a3}, {r.b1, r.b2, r.b3}, {r.c1, r.c2, r.c3}};
  return EngineAngles(m);
}

// A section name the mesh file can hold: ASCII letters, digits, '_', '-' and '.', and
// short enough for a line of the engine's data files (which ends the file where a line
// runs longer than it reads).
std::string PartName(const std::string& raw, std::size_t index, std::set<std::string>& used) {
  constexpr std::size_t kLongest = 64;
  std::string name;
  for (char c : raw.substr(0, kLongest)) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    name += ok ? c : '_';
  }
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.empty() || used.count(lower)) {
    name = "part" + std::to_string(index + 1);
    lower = name;
    for (int n = 2; used.count(lower); ++n) lower = name = "part" + std::to_string(index + 1) + "_" + std::to_string(n);
  }
  used.insert(lower);
  return name;
}

template <typename Key>
std::size_t KeyBefore(const Key* keys, unsigned count, double t) {
  std::size_t i = 0;
  while (i + 1 < count && keys[i + 1].mTime <= t) ++i;
  return i;
}

aiVector3D PositionAt(const aiNodeAnim& a, double t) {
  std::size_t i = KeyBefore(a.mPositionKeys, a.mNumPositionKeys, t);
  const aiVectorKey& k = a.mPositionKeys[i];
  if (i + 1 >= a.mNumPositionKeys || t <= k.mTime) return k.mValue;
  const aiVectorKey& n = a.mPositionKeys[i + 1];
  float f = static_cast<float>((t - k.mTime) / (n.mTime - k.mTime));
  return k.mValue + (n.mValue - k.mValue) * f;
}

aiQuaternion RotationAt(const aiNodeAnim& a, double t) {
  std::size_t i = KeyBefore(a.mRotationKeys, a.mNumRotationKeys, t);
  const aiQuatKey& k = a.mRotationKeys[i];
  if (i + 1 >= a.mNumRotationKeys || t <= k.mTime) return k.mValue;
  const aiQuatKey& n = a.mRotationKeys[i + 1];
  aiQuaternion out;
  aiQuaternion::Interpolate(out, k.mValue, n.mValue, static_cast<float>((t - k.mTime) / (n.mTime - k.mTime)));
  return out.Normalize();
}

class Converter {
 public:
  Converter(const aiScene& scene, Model& out, std::string& error, std::vector<std::string>& notes)
      : scene_(scene), out_(out), error_(error), notes_(notes) {}

  bool Run(const ConvertOptions& options) {
    const aiNode* root = scene_.mRootNode;
    if (!root) return Fail("the file holds no scene");
    // The importer's own top node carries nothing when it has no meshes and no transform.
    if (root->mNumMeshes == 0 && root->mTransformation.IsIdentity()) {
      for (unsigned i = 0; i < root->mNumChildren; ++i)
        if (!AddNode(root->mChildren[i], "", 1.0)) return false;
    } else if (!AddNode(root, "", 1.0)) {
      return false;
    }
    if (out_.parts.empty()) return Fail("the file holds no nodes");
    return Postures(options) && AllFinite();
  }

 private:
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  bool AddNode(const aiNode* node, const std::string& parent, double parentScale) {
    const aiMatrix4x4& m = node->mTransformation;
    if (!std::all_of(m[0], m[0] + 16, [](float v) { return std::isfinite(v); }))
      return Fail("node '" + std::string(node->mName.C_Str()) + "' has a place that is not a finite number");
    aiVector3D scaling, position;
    aiQuaternion rotation;
    node->mTransformation.Decompose(scaling, rotation, position);
    if (!Uniform(scaling))
      return Fail("node '" + std::string(node->mName.C_Str()) +
                  "' is scaled differently along its axes; the engine's parts can only be moved and turned");
    const double scale = parentScale * scaling.x;
    Part part;
    part.name = PartName(node->mName.C_Str(), out_.parts.size(), names_);
    part.parent = parent;
    part.offset = {parentScale * position.x, parentScale * position.y, parentScale * position.z};
    part.rotation = Angles(rotation);
    std::size_t vertices = 0;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) vertices += scene_.mMeshes[node->mMeshes[i]]->mNumVertices;
    if (vertices > kMaxPartVertices)
      return Fail("node '" + std::string(node->mName.C_Str()) + "' has " + std::to_string(vertices) +
                  " vertices; a part holds at most 65,536 (split the mesh into several nodes)");
    for (unsigned i = 0; i < node->mNumMeshes; ++i)
      if (!AddMesh(*scene_.mMeshes[node->mMeshes[i]], scale, part)) return false;
    const std::string name = part.name;
    nodes_.push_back({node, parentScale});
    out_.parts.push_back(std::move(part));
    for (unsigned i = 0; i < node->mNumChildren; ++i)
      if (!AddNode(node->mChildren[i], name, scale)) return false;
    return true;
  }

  bool AddMesh(const aiMesh& mesh, double scale, Part& part) {
    if (mesh.HasBones())
      return Fail("mesh '" + std::string(mesh.mName.C_Str()) + "' is skinned (" + std::to_string(mesh.mNumBones) +
                  " bones); the engine's parts are rigid: bake the skin or give each bone its own mesh");
    const std::size_t base = part.vertices.size();
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
      Vertex v;
      v.x = static_cast<float>(mesh.mVertices[i].x * scale);
      v.y = static_cast<float>(mesh.mVertices[i].y * scale);
      v.z = static_cast<float>(mesh.mVertices[i].z * scale);
      if (mesh.HasTextureCoords(0)) {
        v.u = mesh.mTextureCoords[0][i].x;
        v.v = mesh.mTextureCoords[0][i].y;
      }
      if (mesh.HasNormals()) {
        v.nx = mesh.mNormals[i].x;
        v.ny = mesh.mNormals[i].y;
        v.nz = mesh.mNormals[i].z;
      }
      part.vertices.push_back(v);
    }
    unsigned skipped = 0;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) {
        ++skipped;
        continue;
      }
      part.triangles.push_back({static_cast<std::uint32_t>(base + face.mIndices[0]),
                                static_cast<std::uint32_t>(base + face.mIndices[1]),
                                static_cast<std::uint32_t>(base + face.mIndices[2])});
    }
    if (skipped)
      notes_.push_back("mesh '" + std::string(mesh.mName.C_Str()) + "': " + std::to_string(skipped) +
                       " points or lines left out (the engine draws triangles)");
    return true;
  }

  // The engine's files hold decimal numbers: an infinity or a NaN (from a broken buffer
  // or a degenerate transform) has no place in them.
  bool AllFinite() {
    auto finite = [](const auto& values) {
      return std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); });
    };
    for (const Part& p : out_.parts) {
      bool ok = finite(p.offset) && finite(p.rotation);
      for (const Vertex& v : p.vertices) ok = ok && finite(std::array<double, 8>{v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz});
      if (!ok)
        return Fail("part '" + p.name + "' holds a value that is not a finite number (in its place, a vertex, a " +
                    "normal or a texture coordinate)");
    }
    for (const std::vector<Pose>& posture : out_.postures)
      for (const Pose& pose : posture)
        if (!finite(pose)) return Fail("the animation holds a value that is not a finite number");
    return true;
  }

  Pose RestPose(std::size_t i) const {
    const Part& p = out_.parts[i];
    constexpr double deg = 180.0 / std::numbers::pi;
    return {p.offset[0], p.offset[1], p.offset[2], p.rotation[0] * deg, p.rotation[1] * deg, p.rotation[2] * deg};
  }

  // One posture per key time of the chosen animation (every channel's keys together);
  // parts without a channel keep their rest place. No animation: the rest posture alone.
  bool Postures(const ConvertOptions& options) {
    if (scene_.mNumAnimations == 0) {
      std::vector<Pose> rest;
      for (std::size_t i = 0; i < out_.parts.size(); ++i) rest.push_back(RestPose(i));
      out_.postures.push_back(std::move(rest));
      return true;
    }
    if (options.animation >= scene_.mNumAnimations)
      return Fail("there is no animation " + std::to_string(options.animation) + " (the file has " +
                  std::to_string(scene_.mNumAnimations) + ")");
    if (scene_.mNumAnimations > 1)
      notes_.push_back("postures from animation " + std::to_string(options.animation) + " of " +
                       std::to_string(scene_.mNumAnimations) + " (--animation N picks another)");
    const aiAnimation& anim = *scene_.mAnimations[options.animation];
    std::vector<const aiNodeAnim*> channel(out_.parts.size(), nullptr);
    std::set<double> times;
    for (unsigned c = 0; c < anim.mNumChannels; ++c) {
      const aiNodeAnim* a = anim.mChannels[c];
      for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].node->mName == a->mNodeName) channel[i] = a;
      for (unsigned k = 0; k < a->mNumPositionKeys; ++k) times.insert(a->mPositionKeys[k].mTime);
      for (unsigned k = 0; k < a->mNumRotationKeys; ++k) times.insert(a->mRotationKeys[k].mTime);
    }
    if (times.empty()) times.insert(0.0);
    if (times.size() > kMaxPostures)
      return Fail("the animation has " + std::to_string(times.size()) + " key times; a posture file holds at most " +
                  std::to_string(kMaxPostures));
    constexpr double deg = 180.0 / std::numbers::pi;
    for (double t : times) {
      std::vector<Pose> posture;
      for (std::size_t i = 0; i < out_.parts.size(); ++i) {
        Pose pose = RestPose(i);
        if (const aiNodeAnim* a = channel[i]) {
          const double s = nodes_[i].scale;
          if (a->mNumPositionKeys) {
            aiVector3D p = PositionAt(*a, t);
            pose[0] = s * p.x;
            pose[1] = s * p.y;
            pose[2] = s * p.z;
          }
          if (a->mNumRotationKeys) {
            auto r = Angles(RotationAt(*a, t));
            pose[3] = r[0] * deg;
            pose[4] = r[1] * deg;
            pose[5] = r[2] * deg;
          }
        }
        posture.push_back(pose);
      }
      out_.postures.push_back(std::move(posture));
    }
    return true;
  }

  const aiScene& scene_;
  Model& out_;
  std::string& error_;
  std::vector<std::string>& notes_;
  std::vector<NodeInfo> nodes_;  // beside out_.parts
  std::set<std::string> names_;  // lower-cased part names in use
};

// The importer's warnings and errors as notes: it leaves out what it cannot use (a face
// with an index past its vertices, say) and only says so in its log.
class NoteLogger : public Assimp::Logger {
 public:
  explicit NoteLogger(std::vector<std::string>& notes) : notes_(notes) {}
  bool attachStream(Assimp::LogStream*, unsigned) override { return false; }
  bool detachStream(Assimp::LogStream*, unsigned) override { return false; }

 private:
  void OnDebug(const char*) override {}
  void OnVerboseDebug(const char*) override {}
  void OnInfo(const char*) override {}
  void OnWarn(const char* message) override { Add(message); }
  void OnError(const char* message) override { Add(message); }
  void Add(const std::string& message) {
    constexpr std::size_t kMost = 20;
    if (seen_.insert(message).second && seen_.size() <= kMost) notes_.push_back("the importer says: " + message);
    if (seen_.size() == kMost + 1) notes_.push_back("the importer says more; only the first 20 are shown");
  }
  std::vector<std::string>& notes_;
  std::set<std::string> seen_;
};

// What the importer opens (the model, a glTF's buffers, an OBJ's materials) must be a
// regular file: a FIFO or a device named in a model would have it wait or read without end.
class RegularFiles : public Assimp::DefaultIOSystem {
 public:
  bool Exists(const char* file) const override { return Regular(file) && DefaultIOSystem::Exists(file); }
  Assimp::IOStream* Open(const char* file, const char* mode) override {
    return Regular(file) ? DefaultIOSystem::Open(file, mode) : nullptr;
  }

 private:
  static bool Regular(const char* file) {
    struct stat st {};
    return ::stat(file, &st) == 0 && S_ISREG(st.st_mode);
  }
};

// The import and everything that reads the importer's scene: run in a child process.
Outcome ImportAndConvert(const std::string& path, const ConvertOptions& options) {
  Outcome o;
  Assimp::DefaultLogger::set(std::make_unique<NoteLogger>(o.notes).release());  // owned by the importer's log
  Assimp::Importer importer;
  importer.SetIOHandler(std::make_unique<RegularFiles>().release());  // the importer owns it
  // Missing normals are made while the model is still right-handed and wound
  // counter-clockwise, then the whole scene is turned into the engine's handedness.
  const unsigned flags = aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices |
                         aiProcess_ValidateDataStructure;
  const aiScene* scene = importer.ReadFile(path, flags);
  if (scene) scene = importer.ApplyPostProcessing(aiProcess_ConvertToLeftHanded);
  if (!scene) {
    o.error = importer.GetErrorString();
    if (o.error.empty()) o.error = "cannot read the file";
    std::erase(o.notes, "the importer says: " + o.error);  // said once, as the error
  } else if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) {
    o.error = "the file holds no complete scene";
  } else {
    o.ok = Converter(*scene, o.model, o.error, o.notes).Run(options);
  }
  if (!o.ok) o.model = Model{};
  Assimp::DefaultLogger::kill();
  return o;
}

// The child's side: the animation number (four bytes), then the file's path.
void ImportApart(std::string_view input, std::string& reply) {
  ConvertOptions options;
  if (input.size() < sizeof options.animation) return;
  std::memcpy(&options.animation, input.data(), sizeof options.animation);
  reply = EncodeOutcome(ImportAndConvert(std::string(input.substr(sizeof options.animation)), options));
}
const platform::IsolatedWork kImportApart("model-import", ImportApart);

}  // namespace

bool Convert(const std::string& path, const ConvertOptions& options, Model& out, std::string& error,
             std::vector<std::string>& notes) {
  out = Model{};
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
    error = "the file is empty";
    return false;
  }
  // The importer does not survive every malformed file (it can crash, abort, hang or
  // allocate without end), so it runs apart and only its result comes back.
  std::string input(sizeof options.animation, '\0');
  std::memcpy(input.data(), &options.animation, sizeof options.animation);
  input += path;
  platform::IsolatedResult run = platform::RunIsolated(kImportApart, input, options.limits);
  Outcome o;
  if (run.end != platform::IsolatedEnd::Done) {
    error = run.end == platform::IsolatedEnd::NotStarted ? "cannot run the importer: " + run.why
                                                          : "the importer failed on this file: " + run.why;
    return false;
  }
  if (!DecodeOutcome(run.reply, o)) {
    error = "the importer's result came back damaged";
    return false;
  }
  notes = std::move(o.notes);
  error = std::move(o.error);
  out = std::move(o.model);
  return o.ok;
}

}  // namespace mesh_tool

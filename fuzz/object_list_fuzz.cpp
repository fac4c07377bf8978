// fuzz-deps: orvane_model
// Object list files: any bytes as a list file, next to a small valid mesh, a posture file
// and a shader pair, loaded as Scene.LoadObject3DFromListFile does (no device), then an
// instance of every loaded type is created, stepped and switched through its postures.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/object3d_list.h"
#include "model/object_instance.h"
#include "platform/dialog.h"
#include "shell/paths.h"

namespace {

void Write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

const std::string& Root() {
  static std::string root = [] {
    char tmpl[] = "/tmp/orvane-fuzz-list-XXXXXX";
    std::string r = mkdtemp(tmpl);
    Write(r + "/m.txt", "[A]\nparent=\noffset=1,2,3\nrotation=0,0,0\n3\n0\n1\n2\n1\n0,1,2\n"
                        "[B]\nparent=a\noffset=\nrotation=\n0\n0\n");
    Write(r + "/m.pos", "FrameCount=2\n[1]\n0,0,0,0,0,0\n1,1,1,90,0,0\n[2]\n5,5,5,0,0,0\n");
    Write(r + "/s.vs", "float4 Main(float4 p : POSITION) : POSITION { return p; }\n");
    Write(r + "/s.ps", "float fA; float4 Main() : COLOR { return fA; }\n");
    platform::SetDialogMode(platform::DialogMode::Stderr);
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = Root();
  paths::SetGameRoot(root);
  Write(root + "/list.txt", std::string(reinterpret_cast<const char*>(data), size));
  CObject3DData types;
  types.LoadFromFile("$/list.txt");
  for (int i = 0; i < types.Count(); ++i) {
    CObject3DComplexStatus o;
    o.Create(types.types.Get(i)->object.get());
    for (int p = 0; p <= 3; ++p) {
      o.SwitchPosture(p, 1, 2);
      o.Update(Matrix::Identity(), Matrix::Identity());
    }
  }
  return 0;
}

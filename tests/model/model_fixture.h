// Shared helpers of the model tests: data files in a temporary game root, readers over
// in-memory text, and a small two-part type built without files.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/config_file.h"
#include "script/script.h"
#include "model/object3d.h"
#include "render_text/report_capture.h"
#include "shell/paths.h"
#include "support/temp_root.h"

// A reader over text, split into lines as a data file is.
inline ConfigFile ReaderOf(const std::string& text) {
  ConfigFile f;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    f.lines.push_back(line);
  }
  return f;
}

// Mesh text of one part: parent, offset, rotation, vertex lines, triangle lines.
inline std::string PartText(const std::string& name, const std::string& parent, const std::string& offset,
                            const std::string& rotation, int vertices = 3) {
  std::string s = "[" + name + "]\nparent=" + parent + "\noffset=" + offset + "\nrotation=" + rotation + "\n" +
                  std::to_string(vertices) + "\n";
  for (int i = 0; i < vertices; ++i) s += std::to_string(i) + ",0,0,0,0,0,0,-1\n";
  s += "1\n0,1,2\n";
  return s;
}

// Two parts: "body" at the origin and "turret" at (0, 0, 10) below it.
inline void MakeTwoPartType(TObject3DComplex& t) {
  std::vector<TMeshPart> mesh;
  ASSERT_TRUE(ParseMesh(ReaderOf(PartText("Body", "", "0,0,0", "0,0,0") + PartText("Turret", "body", "0,0,10", "0,0,0")),
                        mesh));
  for (TMeshPart& m : mesh) t.parts.push_back(m.part);
  t.partCount = static_cast<int>(t.parts.size());
}

// Call slots: numbers, or texts where a string is given.
struct Slots {
  TScriptArg s[kMaxCommandArgs];
  int count = 0;
  Slots(std::initializer_list<float> numbers) {
    for (float v : numbers) {
      s[count].kind = TScriptArg::kNumber;
      s[count++].number = v;
    }
  }
  Slots& Text(const char* t) {
    s[count].kind = TScriptArg::kText;
    s[count++].text = t;
    return *this;
  }
};

class ModelFileTest : public ::testing::Test {
 protected:
  void SetUp() override { paths::SetGameRoot(root.Path()); }
  TempRoot root;
};

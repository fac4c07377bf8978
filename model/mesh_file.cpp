// The mesh and posture text files of 3D object types.
#include <algorithm>
#include <charconv>
#include <map>
#include <string>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "model/object3d.h"

namespace {

// Uses a float value of pi, so 180 gives 3.1415927 and 90 gives about 1.5707964.
float Radians(float degrees) { return degrees / 180.0f * 3.1415927f; }

// Only the trimmed line is tested, so surrounding spaces are allowed. "[]" also counts as a
// header, with an empty name.
bool IsHeader(const std::string& line) {
  std::string t = cfg::Trim(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

std::string HeaderName(const std::string& line) {
  std::string t = cfg::Trim(line);
  return t.substr(1, t.size() - 2);
}

// Gives the rest of the line after its first n characters, or an empty view when the line is no
// longer than n. This drops the fixed-width prefix of the parent, offset and rotation lines.
std::string_view Skip(std::string_view s, size_t n) { return n < s.size() ? s.substr(n) : std::string_view(); }

// The array starts at zero, so any entry that NumberList leaves unwritten reads as 0.
Vector3 Triple(std::string_view text) {
  float v[3] = {};
  cfg::NumberList(text, v, 3);
  return {v[0], v[1], v[2]};
}

// Where a part went wrong: the index of the line in its section (-1: none) and why.
struct Fault {
  int index = -1;
  std::string why;
  // Only the first call is recorded and later ones are ignored. It always returns false, so a
  // parser can write return fault.Set(...).
  bool Set(int i, std::string text) {
    if (index < 0) index = i, why = std::move(text);
    return false;
  }
};

// A line that the lenient number reading below takes but that is not what it says
// (a vertex with a letter in it, a missing number) is noted for the data check.
void NoteNumbers(const std::string& line, int want, int i, Fault& sloppy) {
  // A negative count means the line is not a clean number list, which selects the "not ..."
  // wording below.
  const int got = cfg::CleanNumberCount(line);
  if (got == want) return;
  const std::string what = want == 1 ? "a number" : "a list of " + std::to_string(want) + " numbers";
  sloppy.Set(i, got < 0 ? "not " + what + ": " + cfg::Trim(line)
                        : what + " expected, " + std::to_string(got) + " given: " + cfg::Trim(line));
}

// One part from the raw, lower-cased lines of its section.
bool ParsePart(const std::string& section, const std::vector<std::string>& raw, TMeshPart& out, Fault& fault,
               Fault& sloppy) {
  std::vector<std::string> lines;
  lines.reserve(raw.size());
  for (const std::string& l : raw) lines.push_back(ascii::Lower(l));
  // The fixed lines are 0 parent, 1 offset, 2 rotation and 3 vertex count. An empty section
  // reports index -1, which ParseMesh clamps to 0.
  if (lines.size() < 4) return fault.Set(static_cast<int>(lines.size()) - 1, "the part ends before its vertex count");
  TObject3DPart& p = out.part;
  p.name = ascii::Lower(section);
  p.parentName = std::string(Skip(lines[0], 7));
  p.offset = Triple(Skip(lines[1], 7));
  p.rotation = Triple(Skip(lines[2], 9));
  int n = cfg::LeadingInt(lines[3]);
  NoteNumbers(lines[3], 1, 3, sloppy);
  // A vertex count of 0 passes this check; such a part then fails on its first triangle, or parses
  // with no triangles.
  if (n < 0 || n > kMaxPartVertices) return fault.Set(3, "vertex count out of range: " + cfg::Trim(lines[3]));
  if (lines.size() < static_cast<size_t>(n) + 5)
    return fault.Set(static_cast<int>(lines.size()) - 1, "the part ends before its " + std::to_string(n) +
                                                              " vertices and its triangle count");
  out.vertices.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float v[8] = {};
    cfg::NumberList(lines[4 + i], v, 8);
    NoteNumbers(lines[4 + i], 8, 4 + i, sloppy);
    // The line gives the texture coordinates before the normal.
    out.vertices[i] = {v[0], v[1], v[2], v[5], v[6], v[7], v[3], v[4]};
  }
  int t = cfg::LeadingInt(lines[4 + n]);
  NoteNumbers(lines[4 + n], 1, 4 + n, sloppy);
  size_t first = static_cast<size_t>(n) + 5;
  if (t < 0) return fault.Set(4 + n, "triangle count out of range: " + cfg::Trim(lines[4 + n]));
  // The check above guarantees lines.size() >= first, so this subtraction cannot wrap.
  if (lines.size() - first < static_cast<size_t>(t))
    return fault.Set(static_cast<int>(lines.size()) - 1,
                     "the part ends before its " + std::to_string(t) + " triangles");
  // Three 16-bit indices per triangle. The vertex limit of 65536 keeps each index at or below
  // 65535.
  out.indices.resize(static_cast<size_t>(t) * 3);
  for (int i = 0; i < t; ++i) {
    int32_t idx[3] = {};
    cfg::IntList(lines[first + i], idx, 3);
    NoteNumbers(lines[first + i], 3, static_cast<int>(first) + i, sloppy);
    for (int k = 0; k < 3; ++k) {
      // Each index must name one of this part's vertices, 0..n-1. The first index outside that
      // range fails the whole part.
      if (idx[k] < 0 || idx[k] >= n)
        return fault.Set(static_cast<int>(first) + i, "vertex index " + std::to_string(idx[k]) + " outside 0.." +
                                                           std::to_string(n - 1));
      out.indices[3 * i + k] = static_cast<uint16_t>(idx[k]);
    }
  }
  // The counts are stored only after every vertex and triangle has been read.
  p.vertexCount = n;
  p.triangleCount = t;
  return true;
}

}  // namespace

// Lines before the first header are ignored. Each header starts one part, and its body runs
// through the line SectionEnd returns.
bool ParseMesh(const ConfigFile& file, std::vector<TMeshPart>& parts) {
  parts.clear();
  const auto& lines = file.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeader(lines[i])) continue;
    int start = static_cast<int>(i) + 1;
    int end = file.SectionEnd(start);
    // SectionEnd gives the last line of the section inclusively, hence the + 1 on the end
    // iterator.
    std::vector<std::string> body(lines.begin() + start, lines.begin() + end + 1);
    TMeshPart part;
    Fault fault, sloppy;
    const bool parsed = ParsePart(HeaderName(lines[i]), body, part, fault, sloppy);
    // A section index plus the section start gives the file line index. The + 1 matches the
    // numbering used for Note elsewhere, where 0 stands for the file as a whole.
    if (sloppy.index >= 0) file.Note(start + sloppy.index + 1, sloppy.why);
    // The lenient-reading note above is written even when the part parses.
    if (!parsed) {
      file.Note(start + std::max(fault.index, 0) + 1, fault.why);
      // One bad part fails the whole file and leaves the output empty.
      parts.clear();
      return false;
    }
    parts.push_back(std::move(part));
    // Continues after this section's last line, so its body lines are not rescanned for headers.
    i = static_cast<size_t>(end);
  }
  if (parts.empty() && !lines.empty()) file.Note(0, "no part: a mesh file holds one [section] per part");
  // A parent must stand above its child: the first earlier part of that name.
  for (size_t i = 1; i < parts.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (parts[j].part.name == parts[i].part.parentName) {
        // Part 0 and any part whose parent is missing or appears later keep parentIndex -1.
        parts[i].part.parentIndex = static_cast<int>(j);
        break;
      }
  return !parts.empty();
}

bool ParsePostures(const ConfigFile& file, std::vector<TPosture>& postures) {
  postures.clear();
  // The count comes from the global key FrameCount.
  int count = cfg::LeadingInt(file.GetGlobalString("FrameCount"));
  // Missing sections are empty postures; a count beyond any real model is bad data.
  if (count < 1 || count > kMaxPostures) {
    if (!file.lines.empty()) file.Note(0, "FrameCount must be 1 to " + std::to_string(kMaxPostures));
    return false;
  }
  std::map<int, std::pair<int, int>> sections;  // number -> first and last line
  const auto& lines = file.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeader(lines[i])) continue;
    std::string name = HeaderName(lines[i]);
    int number = 0;
    // The round trip through to_string rejects names such as "01" or "-0", which from_chars
    // accepts. Of two equal numbers, the later section is skipped.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || name != std::to_string(number) ||
        sections.count(number)) {
      file.Note(static_cast<int>(i) + 1, "[" + name + "] is not a posture number, or a second one: its lines are skipped");
      continue;
    }
    int start = static_cast<int>(i) + 1;
    // Numbers outside 1..count are stored but never read.
    sections[number] = {start, file.SectionEnd(start)};
  }
  postures.resize(static_cast<size_t>(count));
  for (int p = 1; p <= count; ++p) {
    auto it = sections.find(p);
    if (it == sections.end()) {  // a missing section is an empty posture
      file.Note(0, "no section [" + std::to_string(p) + "]: posture " + std::to_string(p) + " is empty");
      continue;
    }
    // Every line in the range becomes a pose, blank ones included; the blank test below only
    // suppresses the note.
    for (int l = it->second.first; l <= it->second.second; ++l) {
      float v[6] = {};
      cfg::NumberList(lines[l], v, 6);
      if (const int got = cfg::CleanNumberCount(lines[l]); got != 6 && !cfg::Trim(lines[l]).empty())
        file.Note(l + 1, got < 0 ? "not a list of 6 numbers: " + cfg::Trim(lines[l])
                                 : "a list of 6 numbers expected, " + std::to_string(got) + " given: " +
                                       cfg::Trim(lines[l]));
      // The file gives angles in degrees; 90 becomes about 1.5707964 radians here.
      postures[p - 1].push_back(
          {v[0], v[1], v[2], Radians(v[3]), Radians(v[4]), Radians(v[5])});
    }
  }
  return true;
}

/*
 * Encodes an Outcome into one flat byte string and decodes it back, always in the same field
 * order: the ok byte, the error, the notes, then each part's name, parent, offset, rotation,
 * vertices and triangles, then the postures. Counts and string lengths go as 64-bit values, and
 * numbers and arrays of plain structs go as their raw in-memory bytes, so the writing and reading
 * processes must share struct layout and byte order. Writer appends to a caller's string; Reader
 * walks a view with a cursor and returns false, never throwing, on anything short or oversized.
 */
#include "wire.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace mesh_tool {

namespace {

// Holds a reference to the caller's string, which must outlive the Writer.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void Count(std::size_t n) { Raw(static_cast<std::uint64_t>(n)); }
  template <typename T>
  void Raw(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    // The bytes go in exactly as they sit in memory, host byte order and any padding included.
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Text(const std::string& s) {
    Count(s.size());
    out_ += s;
  }
  template <typename T>
  void Items(const std::vector<T>& items) {
    Count(items.size());
    // An empty vector writes only its count of 0.
    if (!items.empty()) out_.append(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
  }

 private:
  std::string& out_;
};

// Every read checks what is left, so bytes cut short or counts out of range only fail.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  // Rejects a count when that many items of itemSize bytes cannot fit in what is left; for
  // example, 10 bytes left with itemSize 4 allows at most 2. Dividing instead of multiplying keeps
  // a huge count from overflowing. itemSize must not be 0.
  bool Count(std::size_t& n, std::size_t itemSize) {
    std::uint64_t v = 0;
    if (!Raw(v) || v > (in_.size() - at_) / itemSize) return false;
    n = static_cast<std::size_t>(v);
    return true;
  }
  template <typename T>
  bool Raw(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (in_.size() - at_ < sizeof v) return false;
    std::memcpy(&v, in_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool Text(std::string& s) {
    std::size_t n = 0;
    if (!Count(n, 1)) return false;
    // Count has already checked that n bytes remain, so the substring is never cut short.
    s.assign(in_.substr(at_, n));
    at_ += n;
    return true;
  }
  template <typename T>
  bool Items(std::vector<T>& items) {
    std::size_t n = 0;
    if (!Count(n, sizeof(T))) return false;
    items.resize(n);
    if (n) std::memcpy(items.data(), in_.data() + at_, n * sizeof(T));
    at_ += n * sizeof(T);
    return true;
  }
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

}  // namespace

std::string EncodeOutcome(const Outcome& o) {
  std::string out;
  Writer w(out);
  w.Raw(static_cast<std::uint8_t>(o.ok));
  w.Text(o.error);
  w.Count(o.notes.size());
  for (const std::string& n : o.notes) w.Text(n);
  w.Count(o.model.parts.size());
  for (const Part& p : o.model.parts) {
    w.Text(p.name);
    w.Text(p.parent);
    w.Raw(p.offset);
    w.Raw(p.rotation);
    w.Items(p.vertices);
    w.Items(p.triangles);
  }
  w.Count(o.model.postures.size());
  for (const std::vector<Pose>& posture : o.model.postures) w.Items(posture);
  return out;
}

bool DecodeOutcome(std::string_view bytes, Outcome& o) {
  o = Outcome{};
  Reader r(bytes);
  std::uint8_t ok = 0;
  std::size_t notes = 0, parts = 0, postures = 0;
  // Each note takes at least its 8-byte length, which bounds the notes count before the resize
  // below allocates anything.
  if (!r.Raw(ok) || ok > 1 || !r.Text(o.error) || !r.Count(notes, sizeof(std::uint64_t))) return false;
  o.ok = ok == 1;
  o.notes.resize(notes);
  for (std::string& n : o.notes)
    if (!r.Text(n)) return false;
  // Each part takes at least two 8-byte lengths (name and parent), which bounds the resize in the
  // same way.
  if (!r.Count(parts, 2 * sizeof(std::uint64_t))) return false;
  o.model.parts.resize(parts);
  for (Part& p : o.model.parts)
    if (!r.Text(p.name) || !r.Text(p.parent) || !r.Raw(p.offset) || !r.Raw(p.rotation) || !r.Items(p.vertices) ||
        !r.Items(p.triangles))
      return false;
  if (!r.Count(postures, sizeof(std::uint64_t))) return false;
  o.model.postures.resize(postures);
  for (std::vector<Pose>& posture : o.model.postures)
    if (!r.Items(posture)) return false;
  // Leftover bytes after the postures also make the decode fail.
  return r.AtEnd();
}

}  // namespace mesh_tool

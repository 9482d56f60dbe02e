/*
 * Turns a model's JSON arrays into a checked Mesh. Read first tries FlatReader, which scans the
 * text straight into Lists; text it declines goes to the JSON parser and then to FromJson, which
 * fills the same kind of Lists. Both paths end in Build, so the checks on the arrays and their
 * error messages are the same whichever reader ran. Failure is a null mesh with the reason in
 * error.
 */
#include "platform/render/ModelFile.h"

#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "platform/storage/Content.h"

namespace quor {
namespace {

// One array of a model file as read: its numbers as the mesh takes them.
struct List {
  bool isArray = true;
  bool allNumbers = true;
  bool allUnsigned = true;      // every element a whole number with no sign (what indices are)
  std::vector<float> floats;    // each element as a float
  // Stops short at the first element that is not unsigned, so it may be used only while
  // allUnsigned holds.
  std::vector<uint64_t> whole;  // each element, when allUnsigned
};
using Lists = std::map<std::string, List, std::less<>>;

constexpr const char* Groups[] = {"Vertices", "Normals", "Colors", "BoneIndices", "BoneWeights", "BindPoses"};

List FromJsonArray(const nlohmann::json& a) {
  List list;
  list.isArray = a.is_array();
  if (!list.isArray) return list;
  list.floats.reserve(a.size());
  for (const auto& v : a) {
    list.allNumbers = list.allNumbers && v.is_number();
    list.allUnsigned = list.allUnsigned && v.is_number_unsigned();
    // A zero takes the place of a non-number, so the element count stays true for the group check
    // that comes before the number check.
    list.floats.push_back(v.is_number() ? v.get<float>() : 0.0f);
    if (list.allUnsigned) list.whole.push_back(v.get<uint64_t>());
  }
  return list;
}

// The model files the tools write are one object of arrays of numbers. This reads that form
// straight into the lists, with the values JSON parsing gives; false for anything else,
// which the JSON parser then reads (and reports).
class FlatReader {
 public:
  // Keeps pointers into the text and copies nothing, so the text must outlive the reader.
  explicit FlatReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // On false, out may already hold some lists, so the caller must discard it. A trailing comma
  // fails here because another key or number has to follow each comma.
  bool Read(Lists& out) {
    if (!Skip('{')) return false;
    if (Skip('}')) return AtEnd();
    do {
      std::string_view key;
      if (!Key(key) || !Skip(':') || !Skip('[')) return false;
      List& list = out[std::string(key)];
      if (!list.floats.empty() || !list.whole.empty()) return false;  // a key twice
      if (!Skip(']')) {
        do {
          if (!Number(list)) return false;
        } while (Skip(','));
        if (!Skip(']')) return false;
      }
    } while (Skip(','));
    return Skip('}') && AtEnd();
  }

 private:
  void Space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Skip(char c) {
    Space();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    Space();
    return p_ == end_;
  }
  bool Key(std::string_view& key) {
    if (!Skip('"')) return false;
    const char* start = p_;
    while (p_ < end_ && *p_ != '"') {
      // Keys are taken as raw bytes, so an escape, which would need decoding, or a bare control
      // character, which JSON forbids, is left to the parser.
      if (*p_ == '\\' || static_cast<unsigned char>(*p_) < 0x20) return false;
      ++p_;
    }
    if (p_ == end_) return false;
    key = std::string_view(start, static_cast<size_t>(p_ - start));
    ++p_;
    return true;
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  // A JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number(List& list) {
    Space();
    const char* start = p_;
    const char* q = p_;
    const bool negative = q < end_ && *q == '-';
    if (negative) ++q;
    if (q == end_ || !Digit(*q)) return false;
    // A leading zero ends the integer part: 012 stops after the 0, and Read then fails on the 1
    // where it wants a comma or bracket.
    if (*q == '0') ++q;
    else while (q < end_ && Digit(*q)) ++q;
    bool whole = true;
    if (q < end_ && *q == '.') {
      whole = false;
      ++q;
      if (q == end_ || !Digit(*q)) return false;
      while (q < end_ && Digit(*q)) ++q;
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
      whole = false;
      ++q;
      if (q < end_ && (*q == '+' || *q == '-')) ++q;
      if (q == end_ || !Digit(*q)) return false;
      while (q < end_ && Digit(*q)) ++q;
    }
    p_ = q;
    if (whole) {
      // Whole numbers are integers to JSON, made floats from there; past 15 digits the
      // parser's own rules are left to it.
      if (q - start > 15) return false;
      int64_t v = 0;
      if (std::from_chars(start, q, v).ec != std::errc()) return false;
      list.floats.push_back(static_cast<float>(v));
      list.allUnsigned = list.allUnsigned && !negative;
      if (list.allUnsigned) list.whole.push_back(static_cast<uint64_t>(v));
    } else {
      double v = 0.0;
      if (!ShortDecimal(start, q, v) && std::from_chars(start, q, v).ec != std::errc()) return false;
      list.floats.push_back(static_cast<float>(v));
      list.allUnsigned = false;
    }
    return true;
  }
  // The tools write short decimals. With at most 15 significant digits and a power of ten
  // that a double holds exactly, one multiplication or division is correctly rounded, the
  // same value the full conversion gives; anything else is left to it.
  static bool ShortDecimal(const char* start, const char* end, double& out) {
    static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = start;
    const bool negative = *q == '-';
    if (negative) ++q;
    // -0.125 gives mantissa 125 and scale -3, so 125 / 1000, negated last; 1.5e3 gives mantissa 15
    // and scale -1 + 3 = 2, so 15 * 100 = 1500.
    uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    bool fraction = false;
    for (; q < end && (Digit(*q) || *q == '.'); ++q) {
      if (*q == '.') {
        fraction = true;
        continue;
      }
      // Leading zeros do not count as significant, but those after the point still lower scale:
      // 0.05 becomes mantissa 5, scale -2.
      if (significant > 0 || *q != '0') {
        if (++significant > 15) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
      }
      if (fraction) --scale;
    }
    if (q < end) {
      ++q;  // the exponent's e
      const bool down = *q == '-';
      if (*q == '+' || *q == '-') ++q;
      int exponent = 0;
      for (; q < end; ++q) {
        // Tested before each digit is added, so exponent never passes 10009 and cannot overflow.
        if (exponent > 1000) return false;
        exponent = exponent * 10 + (*q - '0');
      }
      scale += down ? -exponent : exponent;
    }
    if (scale < -22 || scale > 22) return false;
    // Fifteen digits stay below 2^53, so this conversion is exact and the one operation below is
    // the only rounding.
    const double m = static_cast<double>(mantissa);
    out = scale < 0 ? m / Tens[-scale] : m * Tens[scale];
    if (negative) out = -out;
    return true;
  }

  const char* p_;
  const char* end_;
};

// Groups of N floats from `key`; false when it is there but malformed.
template <int N, class V>
bool ReadGroups(const Lists& lists, const char* key, std::vector<V>& out, std::string& error) {
  out.clear();
  auto it = lists.find(key);
  if (it == lists.end()) return true;
  const List& a = it->second;
  if (!a.isArray || a.floats.size() % N != 0) {
    error = std::string("'") + key + "' is not a list of " + std::to_string(N) + "s";
    return false;
  }
  if (!a.allNumbers) {
    error = std::string("'") + key + "' holds something that is not a number";
    return false;
  }
  out.resize(a.floats.size() / N);
  // Float i lands in element i / N at component i % N: with N = 3, float 7 is the y of element 2.
  // For BindPoses this fills each matrix column by column, as glm stores it.
  for (size_t i = 0; i < a.floats.size(); ++i) glm::value_ptr(out[i / N])[i % N] = a.floats[i];
  return true;
}

std::shared_ptr<Mesh> Build(const std::string& name, const Lists& lists, std::string& error) {
  auto mesh = std::make_shared<Mesh>();
  mesh->Name = name;
  if (!ReadGroups<3>(lists, "Vertices", mesh->Vertices, error) || !ReadGroups<3>(lists, "Normals", mesh->Normals, error) ||
      !ReadGroups<4>(lists, "Colors", mesh->Colors, error) ||
      !ReadGroups<4>(lists, "BoneIndices", mesh->BoneIndices, error) ||
      !ReadGroups<4>(lists, "BoneWeights", mesh->BoneWeights, error) ||
      !ReadGroups<16>(lists, "BindPoses", mesh->BindPoses, error)) {
    error = "Model '" + name + "': " + error;
    return nullptr;
  }
  const size_t n = mesh->Vertices.size();
  const auto fits = [n](size_t size) { return size == 0 || size == n; };
  // Normals, colours and bone indices may be absent or must match the vertices; weights must match
  // the bone indices in number, so neither bone array comes without the other.
  if (!fits(mesh->Normals.size()) || !fits(mesh->Colors.size()) || !fits(mesh->BoneIndices.size()) ||
      mesh->BoneWeights.size() != mesh->BoneIndices.size()) {
    error = "Model '" + name + "': its arrays do not have one entry per vertex";
    return nullptr;
  }
  for (const glm::vec4& b : mesh->BoneIndices) {
    for (int k = 0; k < 4; ++k) {
      // Without bind poses the limit is 1, so bone 0 passes and bone 1 does not; with 3 poses,
      // indices from 0 to below 3 pass.
      if (b[k] < 0.0f || b[k] >= static_cast<float>(std::max<size_t>(mesh->BindPoses.size(), 1))) {
        error = "Model '" + name + "': a vertex names a bone it has no bind pose for";
        return nullptr;
      }
    }
  }
  if (auto it = lists.find("Indices"); it != lists.end()) {
    const List& indices = it->second;
    if (!indices.isArray || indices.floats.size() % 3 != 0) {
      error = "Model '" + name + "': 'Indices' is not a list of triangles";
      return nullptr;
    }
    // A negative, fractional or non-numeric entry leaves whole incomplete, so it must be refused
    // before whole is read.
    if (!indices.allUnsigned) {
      error = "Model '" + name + "': a triangle names a vertex it lacks";
      return nullptr;
    }
    mesh->Indices.reserve(indices.whole.size());
    for (uint64_t i : indices.whole) {
      // Compared as 64 bits before narrowing: 4294967296 would otherwise become index 0.
      if (i >= n) {
        error = "Model '" + name + "': a triangle names a vertex it lacks";
        return nullptr;
      }
      mesh->Indices.push_back(static_cast<uint32_t>(i));
    }
  }
  if (mesh->Normals.empty()) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> ModelFile::FromJson(const std::string& name, const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "Model '" + name + "': not a model";
    return nullptr;
  }
  Lists lists;
  for (const char* key : Groups) {
    // The contains test must come first, since reading a missing key from a const JSON object is
    // undefined.
    if (json.contains(key)) lists[key] = FromJsonArray(json[key]);
  }
  if (json.contains("Indices")) lists["Indices"] = FromJsonArray(json["Indices"]);
  return Build(name, lists, error);
}

std::shared_ptr<Mesh> ModelFile::Read(const std::string& name, std::string& error) {
  const std::string path = PathOf(name);
  auto text = Content::Read(path);
  if (!text) {
    error = "No resource named 'models/" + name + "' (" + path + ")";
    return nullptr;
  }
  Lists lists;
  // Once the flat form is read, Build's answer stands, even an error; otherwise the partly filled
  // lists are dropped and FromJson starts its own.
  if (FlatReader(*text).Read(lists)) return Build(name, lists, error);
  // With exceptions turned off, a syntax error comes back as a discarded value instead of a throw.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    error = "The resource file " + path + " is not valid JSON";
    return nullptr;
  }
  return FromJson(name, json, error);
}

}  // namespace quor

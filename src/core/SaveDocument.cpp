/*
 * Reads and writes the save as a flat JSON object. The members sit in a vector that keeps their
 * order, while a hash map gives the position of each key in it. Set and Erase change both
 * together, and lookups rely on the two agreeing.
 */
#include "core/SaveDocument.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/text/Utf.h"

namespace {

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (size_t pos = 0; pos < text.size();) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      // DecodeUtf8 moves pos past what it read, so this branch skips the increment below.
      quor::Utf::AppendUtf8(out, quor::Utf::DecodeUtf8(text, pos));
      continue;
    }
    ++pos;
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

std::optional<SaveDocument> SaveDocument::Parse(std::string_view text) {
  // Members are texts: what is nested below them is never kept, so no hand-made nesting can
  // build a deep tree.
  const auto json = nlohmann::ordered_json::parse(
      text, [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) { return depth <= 1; },
      false);
  // Exceptions are turned off in the parse call, so malformed text gives a discarded value, which
  // is not an object either.
  if (!json.is_object()) return std::nullopt;
  SaveDocument doc;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      doc.Set(key, value.get<std::string>());
    } else {
      doc.Set(key, value.is_number() || value.is_boolean() ? value.dump() : std::string());
    }
  }
  return doc;
}

std::string SaveDocument::Serialize() const {
  std::string out = "{";
  for (size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) out += ", ";
    AppendQuoted(out, members_[i].first);
    out += ':';
    AppendQuoted(out, members_[i].second);
  }
  out += '}';
  return out;
}

// The pointer leads into members_, so it must not be used after a later Set of a new key or an
// Erase.
const std::string* SaveDocument::Find(const std::string& key) const {
  const auto it = index_.find(quor::Utf::Valid(key));
  return it == index_.end() ? nullptr : &members_[it->second].second;
}

void SaveDocument::Set(const std::string& rawKey, std::string value) {
  // The key as Serialize writes it: two keys that differ only in bad bytes are one key.
  const std::string key = quor::Utf::Valid(rawKey);
  if (const auto it = index_.find(key); it != index_.end()) {
    members_[it->second].second = std::move(value);
    return;
  }
  // The size is the new member's position only as long as this comes before the append.
  index_.emplace(key, members_.size());
  members_.emplace_back(key, std::move(value));
}

void SaveDocument::Erase(const std::string& key) {
  const auto it = index_.find(quor::Utf::Valid(key));
  if (it == index_.end()) return;
  // Later members move down one place: erasing the first of three turns positions 1 and 2 into 0
  // and 1. The index is therefore rebuilt.
  members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(it->second));
  index_.clear();
  for (size_t i = 0; i < members_.size(); ++i) index_.emplace(members_[i].first, i);
}

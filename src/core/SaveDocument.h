#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The save document: a JSON object whose members are all texts, kept in the order in which
// their keys first entered it.
class SaveDocument {
 public:
  // Nothing when the text is not a JSON object. A member that is not a text (only in
  // hand-edited data) reads as its JSON text when it is a number or a bool, else as "".
  static std::optional<SaveDocument> Parse(std::string_view text);

  // {"key":"value", "key2":"value2"}: members joined by ", ", no other blanks. Backslash,
  // quote and every control character are escaped, and bytes that are not UTF-8 are written
  // as U+FFFD, so the text is always valid JSON.
  std::string Serialize() const;

  // Keys are taken with bad UTF-8 replaced, as Serialize writes them.
  const std::string* Find(const std::string& key) const;
  // Replaces the value in place, or adds the member at the end.
  void Set(const std::string& key, std::string value);
  void Erase(const std::string& key);
  size_t Size() const { return members_.size(); }
  const std::vector<std::pair<std::string, std::string>>& Members() const { return members_; }

 private:
  std::vector<std::pair<std::string, std::string>> members_;
  std::unordered_map<std::string, size_t> index_;
};

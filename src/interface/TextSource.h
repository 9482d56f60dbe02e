#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "platform/app/DateTime.h"
#include "platform/scene/Component.h"

namespace quor {
class TextMesh;
}

// The content of one text: a template (authored, or the translation of LocalizedKey)
// whose placeholders "{Key}" views fill by key. Writes happen at once after a change and,
// as a catch-up, in the late frame step; only when something changed and not while frozen.
//
// Values are put in by one pass over the template, and a string value is written so that
// the text never reads it as tags: braces or tags inside a value (a friend's name) stay
// what they are.
class TextSource : public quor::Component {
 public:
  enum class PlaceholderType { String = 0, Integer = 1, Float = 2, BigNum = 3, BigNumShort = 4, TimeSpan = 5 };

  struct Placeholder {
    std::string Key;
    PlaceholderType Type = PlaceholderType::String;
    ::BigNum BigNum;
    quor::TimeSpan TimeSpan;
    int Integer = 0;
    float Float = 0.0f;
    // The value as written into the template; none until a value is set.
    std::optional<std::string> Text;

    void Fields(quor::FieldVisitor& f);
  };

  // An opening brace, any run of characters but a closing brace, a closing brace.
  static constexpr const char* PlaceholderRegex = "{([^}]*)}";

  bool RemoveEndLines = false;
  std::string LocalizedKey;
  std::string Text;
  std::vector<Placeholder> Placeholders;

  void Fields(quor::FieldVisitor& f) override;
  void PrefetchAssets(const nlohmann::json& fields) const override;
  void OnWake() override;
  void OnLateFrame() override;

  void SetInteger(const std::string& key, int i, const std::string& format = {});
  void SetString(const std::string& key, const std::string& text);
  void SetFloat(const std::string& key, float f);
  // Written by the next late frame step.
  void SetBigNum(const std::string& key, const BigNum& bigNum);
  void SetBigNumShort(const std::string& key, const BigNum& bigNum);
  void SetTimeSpan(const std::string& key, quor::TimeSpan timeSpan);

  // A new template; the known placeholders stay as they were.
  void SetText(const std::string& text);
  bool SetLocalizedKey(const std::string& localizedKey);
  void Apply();
  void Freeze() { freeze_ = true; }
  void Unfreeze();

  std::string ActualText() const;
  quor::TextMesh* Target() const;
  bool Dirty() const { return dirty_; }
  bool Frozen() const { return freeze_; }
  bool IsLocalized() const;

  // The duration's constant form: [-][d.]hh:mm:ss[.fffffff].
  static std::string FormatTimeSpan(quor::TimeSpan span);

 private:
  Placeholder* Find(const std::string& key);
  bool LoadTemplate();
  void ReadPlaceholders();
  // Stores a value of a type; false when the placeholder is unknown or already holds it.
  template <class Same, class Store>
  bool Change(const std::string& key, PlaceholderType type, Same same, Store store);

  bool freeze_ = false;
  bool dirty_ = true;
  mutable quor::Ref<quor::TextMesh> target_;
};

/*
 * Keeps a template with named placeholders and writes the filled-in result to the TextMesh on the
 * same object. Setters go through Change, which stores the value with its finished text and raises
 * dirty_. Apply then builds the whole string with ActualText, unless the source is frozen or
 * nothing changed. Loading a translation replaces the template and registers the placeholders it
 * names, so values for them can be set afterwards.
 */
#include "interface/TextSource.h"

#include <cmath>
#include <cstdio>

#include "interface/FlipIfRTL.h"
#include "interface/LocalizationHelper.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/text/Culture.h"
#include "platform/text/Localization.h"
#include "platform/text/RichText.h"
#include "platform/text/TextMesh.h"

QUOR_COMPONENT(TextSource);

// The value's text is not among the fields, so a placeholder filled from them writes nothing until
// a setter has run, even if it carries an Integer.
void TextSource::Placeholder::Fields(quor::FieldVisitor& f) {
  f("Key", Key);
  f("Type", Type);
  f("Integer", Integer);
  f("Float", Float);
}

void TextSource::Fields(quor::FieldVisitor& f) {
  f("RemoveEndLines", RemoveEndLines);
  f("LocalizedKey", LocalizedKey);
  f("Text", Text);
  f("Placeholders", Placeholders);
}

void TextSource::PrefetchAssets(const nlohmann::json&) const {
  LocalizationHelper::PrefetchFonts();
  if (auto* localization = quor::Localization::Instance()) localization->PrefetchTerms();
}

void TextSource::OnWake() {
  if (!LocalizedKey.empty()) LoadTemplate();
  quor::TextMesh* text = Target();
  if (text) LocalizationHelper::LocalizeFont(*text);
  dirty_ = true;
  // FlipIfRTL doubles as the mark that mirroring was done: without this test a second run would
  // turn the alignment back.
  if (LocalizationHelper::RTL() && !GetObject().GetComponent<FlipIfRTL>()) {
    GetObject().AddComponent<FlipIfRTL>();
    if (text) {
      text->Alignment = LocalizationHelper::MirroredAlignment(text->Alignment);
      text->MarkForRebuild();
    }
  }
}

void TextSource::OnLateFrame() {
  Apply();
}

quor::TextMesh* TextSource::Target() const {
  // Looked up on first use and then kept; the lookup repeats as long as there is no TextMesh.
  if (!target_) target_ = GetObject().GetComponent<quor::TextMesh>();
  return target_.Get();
}

TextSource::Placeholder* TextSource::Find(const std::string& key) {
  for (Placeholder& p : Placeholders) {
    if (p.Key == key) return &p;
  }
  return nullptr;
}

// The common path of the setters: same compares the stored value with the new one, store writes
// the value and its text. The type counts too, so a key switched from BigNum to BigNumShort is
// written again even for an equal number.
template <class Same, class Store>
bool TextSource::Change(const std::string& key, PlaceholderType type, Same same, Store store) {
  Placeholder* p = Find(key);
  // The text is tested before same runs, because the comparison in SetString dereferences it. It
  // also lets a first SetInteger of 0 through, although Integer already starts at 0.
  if (!p || (p->Type == type && p->Text && same(*p))) return false;
  dirty_ = true;
  p->Type = type;
  store(*p);
  return true;
}

void TextSource::SetInteger(const std::string& key, int i, const std::string& format) {
  const bool changed = Change(
      key, PlaceholderType::Integer, [&](const Placeholder& p) { return p.Integer == i; },
      [&](Placeholder& p) {
        p.Integer = i;
        // The game passes no format; a "D<n>" one pads with zeros.
        if (format.size() > 1 && (format[0] == 'D' || format[0] == 'd')) {
          char buffer[32];
          // The width is the number behind the letter: "D3" turns 7 into 007.
          std::snprintf(buffer, sizeof buffer, "%0*d", std::atoi(format.c_str() + 1), i);
          p.Text = buffer;
        } else {
          p.Text = std::to_string(i);
        }
      });
  if (changed) Apply();
}

void TextSource::SetString(const std::string& key, const std::string& text) {
  const bool changed = Change(
      key, PlaceholderType::String, [&](const Placeholder& p) { return *p.Text == text; },
      [&](Placeholder& p) { p.Text = text; });
  if (changed) Apply();
}

void TextSource::SetFloat(const std::string& key, float f) {
  const bool changed = Change(
      key, PlaceholderType::Float, [&](const Placeholder& p) { return p.Float == f; },
      [&](Placeholder& p) {
        p.Float = f;
        p.Text = quor::Culture::Current().FormatDecimals(f, 2);
      });
  if (changed) Apply();
}

void TextSource::SetBigNum(const std::string& key, const BigNum& bigNum) {
  // The result is dropped on purpose of timing: Change has raised dirty_, and several changes
  // within a frame then cost one rebuild of the text.
  Change(
      key, PlaceholderType::BigNum, [&](const Placeholder& p) { return p.BigNum == bigNum; },
      [&](Placeholder& p) {
        p.BigNum = bigNum;
        p.Text = bigNum.ToString();
      });
}

void TextSource::SetBigNumShort(const std::string& key, const BigNum& bigNum) {
  Change(
      key, PlaceholderType::BigNumShort, [&](const Placeholder& p) { return p.BigNum == bigNum; },
      [&](Placeholder& p) {
        p.BigNum = bigNum;
        p.Text = bigNum.ToShortString();
      });
}

void TextSource::SetTimeSpan(const std::string& key, quor::TimeSpan timeSpan) {
  const bool changed = Change(
      key, PlaceholderType::TimeSpan, [&](const Placeholder& p) { return p.TimeSpan == timeSpan; },
      [&](Placeholder& p) {
        p.TimeSpan = timeSpan;
        p.Text = FormatTimeSpan(timeSpan);
      });
  if (changed) Apply();
}

void TextSource::SetText(const std::string& text) {
  Text = text;
  dirty_ = true;
  Apply();
}

bool TextSource::SetLocalizedKey(const std::string& localizedKey) {
  LocalizedKey = localizedKey;
  dirty_ = true;
  // Does not call Apply, so the new template reaches the mesh with the next setter that applies or
  // in the late frame step.
  return LoadTemplate();
}

// Replaces Text by the translation of LocalizedKey. False means there was none and the key itself
// became the text; its placeholders are then not read.
bool TextSource::LoadTemplate() {
  auto* localization = quor::Localization::Instance();
  auto translation = localization ? localization->Translation(LocalizedKey, true) : std::nullopt;
  if (!translation) {
    // Said once a run by the facility; the term shows as it is.
    if (localization) localization->Translate(LocalizedKey);
    Text = LocalizedKey;
    return false;
  }
  Text = *translation;
  ReadPlaceholders();
  return true;
}

void TextSource::ReadPlaceholders() {
  for (size_t open = Text.find('{'); open != std::string::npos;) {
    const size_t close = Text.find('}', open + 1);
    if (close == std::string::npos) break;
    const std::string key = Text.substr(open + 1, close - open - 1);
    // Only new keys are added, so "{C} of {C}" yields one entry, and values set under an earlier
    // template survive a change of language or key.
    if (!Find(key)) Placeholders.push_back({key});
    open = Text.find('{', close + 1);
  }
}

std::string TextSource::ActualText() const {
  // One pass, so a value is never searched for placeholders itself.
  std::string out;
  // Marks the end of what is already copied. For "{C} coins" with C = 50, the pass writes 50,
  // moves this to 3 and leaves " coins" for the final append.
  size_t at = 0;
  for (size_t open = Text.find('{'); open != std::string::npos;) {
    const size_t close = Text.find('}', open + 1);
    if (close == std::string::npos) break;
    const std::string key = Text.substr(open + 1, close - open - 1);
    const Placeholder* known = nullptr;
    for (const Placeholder& p : Placeholders) {
      if (p.Key == key) known = &p;
    }
    out.append(Text, at, open - at);
    // An unknown key stays visible with its braces. A known one without a value matches no branch
    // and leaves nothing in its place.
    if (!known) out.append(Text, open, close + 1 - open);
    else if (known->Text && known->Type == PlaceholderType::String && known->Text->find('<') != std::string::npos)
      out += quor::RichText::Escape(*known->Text);
    else if (known->Text) out += *known->Text;
    at = close + 1;
    open = Text.find('{', at);
  }
  // Copies the rest as it is, including an opening brace that is never closed.
  out.append(Text, at, std::string::npos);
  return out;
}

void TextSource::Apply() {
  // While frozen, dirty_ stays raised, so Unfreeze writes all changes made in between at once.
  if (freeze_ || !dirty_) return;
  if (quor::TextMesh* text = Target()) text->SetText(ActualText());
  dirty_ = false;
}

void TextSource::Unfreeze() {
  freeze_ = false;
  Apply();
}

bool TextSource::IsLocalized() const {
  auto* localization = quor::Localization::Instance();
  if (!localization || localization->CurrentLanguage() == quor::Localization::English) return true;
  const auto text = localization->Translation(LocalizedKey, false);
  // A translation equal to the English one counts as not localized, as does an empty or absent
  // one.
  return text && !text->empty() && text != localization->EnglishTranslation(LocalizedKey);
}

// Splits the span into days, time of day and fraction. 900,615,000,000 ticks are 90061.5 seconds:
// one day and 3661.5 seconds, written as 1.01:01:01.5000000.
std::string TextSource::FormatTimeSpan(quor::TimeSpan span) {
  const bool negative = span.ticks < 0;
  // The magnitude as unsigned, so the smallest span does not overflow.
  uint64_t ticks = negative ? 0 - static_cast<uint64_t>(span.ticks) : static_cast<uint64_t>(span.ticks);
  // Ten million ticks make a second, so the remainder always fits the seven digits printed below.
  const uint64_t fraction = ticks % 10'000'000;
  uint64_t seconds = ticks / 10'000'000;
  const uint64_t days = seconds / 86400;
  seconds %= 86400;
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
  // n carries the write position from one part to the next; days and fraction are left out when
  // zero.
  if (days > 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
  n += std::snprintf(buffer + n, sizeof buffer - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                     static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
  if (fraction > 0) std::snprintf(buffer + n, sizeof buffer - n, ".%07llu", static_cast<unsigned long long>(fraction));
  return buffer;
}

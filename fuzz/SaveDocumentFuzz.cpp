// Feeds arbitrary text to the save document's reader and value decoders: nothing crashes,
// every decoded value writes back to text that decodes the same, and a document that reads
// writes valid JSON that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveCodec.h"
#include "core/SaveDocument.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void DecodeEveryKind(std::string_view text) {
  const int32_t i = SaveCodec::DecodeInt(text);
  Check(SaveCodec::DecodeInt(SaveCodec::EncodeInt(i)) == i);
  SaveCodec::DecodeBool(text);

  const std::string f = SaveCodec::EncodeFloat(SaveCodec::DecodeFloat(text));
  Check(SaveCodec::EncodeFloat(SaveCodec::DecodeFloat(f)) == f);

  if (const auto date = SaveCodec::DecodeDate(text)) {
    const auto again = SaveCodec::DecodeDate(SaveCodec::EncodeDate(*date));
    Check(again && again->Ticks() == date->Ticks());
  }

  std::vector<int32_t> values, again;
  SaveCodec::DecodeIntList(text, values);
  Check(SaveCodec::DecodeIntList(SaveCodec::EncodeIntList(values), again) && again == values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DecodeEveryKind(text);
  const auto doc = SaveDocument::Parse(text);
  if (!doc) return 0;
  for (const auto& [key, value] : doc->Members()) DecodeEveryKind(value);
  const std::string once = doc->Serialize();
  const auto again = SaveDocument::Parse(once);
  Check(again && again->Serialize() == once);
  return 0;
}

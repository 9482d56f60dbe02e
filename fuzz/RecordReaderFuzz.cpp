// Feeds arbitrary bytes to the key-based record reader: every read either answers or raises
// SerializationError, and a map that reads back writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/serialization/DictionaryIntDouble.h"
#include "core/serialization/DictionaryStringBool.h"
#include "core/serialization/KeyBasedDeserializer.h"
#include "core/serialization/KeyBasedSerializer.h"
#include "core/serialization/SerializationError.h"
#include "platform/app/Log.h"

using namespace Tarvik::Serialization;

namespace {

// Takes a refusal of bad input as a valid answer. Other exceptions pass through and end the run.
template <class Fn>
void Try(Fn&& fn) {
  try {
    fn();
  } catch (const SerializationError&) {
  } catch (const std::invalid_argument&) {  // a map holding one key twice
  }
}

// Only the first read may refuse. The second takes bytes the map has just written, so it stands
// outside the try and an exception there ends the run.
template <class Map>
void CheckMap(std::span<const uint8_t> bytes) {
  Map map;
  try {
    Deserializer reader(bytes);
    KeyBasedDeserializer d(reader);
    map.Deserialize(d);
  } catch (const SerializationError&) {
    return;
  } catch (const std::invalid_argument&) {
    return;
  }
  // Room for the rewritten map grows with the input: 10 bytes in give 84, and empty input still
  // leaves 64.
  std::vector<uint8_t> out(64 + 2 * bytes.size());
  Serializer writer(out);
  KeyBasedSerializer s(writer);
  s.Start();
  map.Serialize(s);
  s.Finish();
  // Cut to what was written, or the second reader would also see the zeros behind it.
  out.resize(writer.Size());
  Deserializer reader(out);
  KeyBasedDeserializer d(reader);
  Map back;
  back.Deserialize(d);
  if (back.Count() != map.Count()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initializer runs once, so the console is switched off at the first input only.
  static const bool quiet = (quor::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);

  Try([&] {
    Deserializer reader(bytes);
    KeyBasedDeserializer d(reader);
    // Each name is asked for as many types, so a field stored as one type also meets the readers
    // of others. All share one reader, which goes on after a refusal.
    for (const char* name : {"key", "value", "keys", "values"}) {
      Try([&] { d.ReadInt(name, 0); });
      Try([&] { d.ReadByte(name, 0); });
      Try([&] { d.ReadBool(name, false); });
      Try([&] { d.ReadLong(name, 0); });
      Try([&] { d.ReadFloat(name, 0); });
      Try([&] { d.ReadDouble(name, 0); });
      Try([&] { d.ReadVector2(name, {}); });
      Try([&] { d.ReadDateTime(name, {}); });
      Try([&] { d.ReadString(name, std::nullopt); });
      Try([&] { d.ReadBoolList(name); });
      Try([&] { d.ReadIntArray(name, 2); });
      Try([&] { d.ReadStringArray(name, 2); });
      Try([&] { d.ReadList<DictionaryIntDouble::Key>(name); });
      Try([&] { d.ReadOther<DictionaryStringBool::Key>(name); });
    }
    Try([&] { d.DeserializeOther<DictionaryIntDouble::Value>(); });
  });
  CheckMap<DictionaryIntDouble>(bytes);
  CheckMap<DictionaryStringBool>(bytes);
  return 0;
}

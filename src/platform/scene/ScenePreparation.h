#pragma once

#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Fields.h"

namespace quor {

// What a scene load reads before it builds anything: the scene's file and every template it
// names (and those name) that is not known yet, read and parsed on a thread of its own. The
// thread only reads and parses files; the results go to the templates on the main thread,
// and anything it could not read is simply not handed over, so the main thread reads it
// again and reports the error there. (The assets the documents name are read ahead by the
// resources, once the documents are here.)
class ScenePreparation {
 public:
  struct Result {
    std::optional<Json> scene;  // nothing when the file is missing or damaged
    std::string error;          // why, naming the scene and the file
    std::vector<std::pair<std::string, Json>> templates;
  };

  // Starts reading scenes/<name>.json; `known` are the templates the main thread has already.
  ScenePreparation(const std::string& name, std::set<std::string> known);
  // Waits for the reads still going.
  ~ScenePreparation();
  ScenePreparation(const ScenePreparation&) = delete;
  ScenePreparation& operator=(const ScenePreparation&) = delete;

  // How much there is to read and build, in bytes of the scene's file and of the unknown
  // templates it names itself; known early in the reading (waits for it).
  // Depends on the data alone.
  size_t Size();
  // Waits at most `seconds` for the whole reading; true when it is done.
  bool WaitFor(double seconds);
  // The whole reading, waiting for it; once.
  Result Take();

  // The same reading on the calling thread.
  static Result ReadNow(const std::string& name, const std::set<std::string>& known);

 private:
  static Result Read(const std::string& name, std::set<std::string> known, std::promise<size_t>* size);

  std::shared_future<size_t> size_;
  std::future<Result> result_;
};

}  // namespace quor

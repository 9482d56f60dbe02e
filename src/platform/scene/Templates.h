#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/scene/Fields.h"

namespace quor {

class Object;

// Object templates from data/templates/<name>.json: read once, never woken, cloned by code.
class Templates {
 public:
  Templates();
  ~Templates();

  // None, with the reason in error, when the file is missing or bad.
  Object* Get(const std::string& name, std::string& error);
  // Logs the reason.
  Object* Get(const std::string& name);
  void Clear();

  // A template's document read ahead (by a scene load, off the frame): its first Get builds
  // from it instead of reading the file.
  void Offer(const std::string& name, Json doc);
  // The document a template is built from: the one offered (taken), else its file's; false,
  // with the reason in error, when it cannot be had.
  bool TakeDoc(const std::string& name, Json& doc, std::string& error);
  // A template built elsewhere from its document (a scene load builds one a piece at a time);
  // when it was built meanwhile, that one stays.
  void Adopt(const std::string& name, std::unique_ptr<Object> proto);
  bool IsBuilt(const std::string& name) const { return loaded_.count(name) != 0; }
  bool IsBuilding(const std::string& name) const { return loading_.count(name) != 0; }
  // The templates built or offered so far.
  std::set<std::string> Known() const;

  static constexpr const char* Folder = "templates";
  static std::string PathOf(const std::string& name) { return std::string(Folder) + "/" + name + ".json"; }

 private:
  std::map<std::string, std::unique_ptr<Object>> loaded_;
  std::map<std::string, Json> offered_;
  std::set<std::string> loading_;
};

}  // namespace quor

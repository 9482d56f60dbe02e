#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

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

 private:
  std::map<std::string, std::unique_ptr<Object>> loaded_;
  std::set<std::string> loading_;
};

}  // namespace quor

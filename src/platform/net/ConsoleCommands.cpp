/*
 * Keeps the console's commands and routes in the run's Registry and finds the one a typed line or
 * a request asks for. Run splits the line with Words and looks the first word up by exact name;
 * Answer tries the routes in the order they were added. Both hand back what the chosen function
 * returns.
 */
#include "platform/net/ConsoleCommands.h"

#include <algorithm>
#include <sstream>

#include "platform/app/RunState.h"

namespace quor {

ConsoleAnswer ConsoleAnswer::Text(std::string text) {
  ConsoleAnswer a;
  a.body = std::move(text);
  return a;
}

ConsoleAnswer ConsoleAnswer::NotFound() {
  ConsoleAnswer a;
  a.status = 404;
  a.body = "Not found";
  return a;
}

// ConsoleServer sends the file whenever filePath is not empty, so body stays unset here.
ConsoleAnswer ConsoleAnswer::Download(std::string path, std::string contentType, std::string name) {
  ConsoleAnswer a;
  a.contentType = std::move(contentType);
  a.filePath = std::move(path);
  a.downloadName = std::move(name);
  return a;
}

ConsoleCommands::Registry& ConsoleCommands::Get() { return RunState::Get<Registry>(); }

void ConsoleCommands::Register(const std::string& name, const std::string& help, Command command) {
  auto& list = Get().commands;
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
  // A second registration under one name replaces the first (a scene loaded again registers anew).
  if (it != list.end()) {
    it->help = help;
    it->command = std::move(command);
    return;
  }
  list.push_back({name, help, std::move(command)});
}

// Both texts are compiled as regular expressions here, and a malformed one throws
// std::regex_error. A narrow pattern must be added before a broader one that also fits.
void ConsoleCommands::AddRoute(const std::string& pattern, const std::string& methods, Route route) {
  Get().routes.push_back({std::regex(pattern), std::regex(methods), std::move(route)});
}

bool ConsoleCommands::Has(const std::string& name) {
  const auto& list = Get().commands;
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
}

// Any run of white space separates words; quotes have no meaning, so an argument cannot hold a
// blank.
std::vector<std::string> ConsoleCommands::Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string ConsoleCommands::Run(const std::string& line) {
  std::vector<std::string> words = Words(line);
  if (words.empty()) return "";
  const std::string name = words.front();
  // The line "setcoins 120" leaves just "120" for the command.
  words.erase(words.begin());
  for (const Entry& e : Get().commands) {
    if (e.name == name) return e.command(words);
  }
  return "Unknown command: " + name;
}

std::string ConsoleCommands::Help() {
  std::vector<const Entry*> sorted;
  // Sorting pointers leaves the registry itself in order of registration.
  for (const Entry& e : Get().commands) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
  std::string out;
  for (const Entry* e : sorted) out += e->name + (e->help.empty() ? "" : "  " + e->help) + "\n";
  return out;
}

std::optional<ConsoleAnswer> ConsoleCommands::Answer(const std::string& path, const std::string& method) {
  for (const RouteEntry& r : Get().routes) {
    std::smatch m;
    if (!std::regex_match(method, r.methods) || !std::regex_match(path, m, r.pattern)) continue;
    std::vector<std::string> captures;
    // Pattern "/save/(\d+)" with path "/save/3" gives "/save/3" and "3"; a group that took no part
    // gives "", so later positions hold.
    for (const auto& part : m) captures.push_back(part.str());
    return r.route(captures, method);
  }
  return std::nullopt;
}

}  // namespace quor

#pragma once

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace quor {

// What a console route answers: a text, a file sent as a download, or not found.
struct ConsoleAnswer {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  // A file to send instead of the body, under `downloadName`.
  std::string filePath;
  std::string downloadName;

  static ConsoleAnswer Text(std::string text);
  static ConsoleAnswer NotFound();
  static ConsoleAnswer Download(std::string path, std::string contentType, std::string name);
};

// The developer console's commands and routes for this run. Anything may register at any time;
// the console server runs them on the main thread, between frames. A command gets the words
// typed after its name; its text answer (often empty) goes back to whoever typed it.
class ConsoleCommands {
 public:
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  // The captures of the route's pattern (the whole match first) and the request's method.
  using Route = std::function<ConsoleAnswer(const std::vector<std::string>& captures, const std::string& method)>;

  static void Register(const std::string& name, const std::string& help, Command command);
  static void AddRoute(const std::string& pattern, const std::string& methods, Route route);
  static bool Has(const std::string& name);

  // Splits a typed line into words and runs the command it names; an unknown name answers so.
  static std::string Run(const std::string& line);
  // Every command with its help text, one a line, sorted by name.
  static std::string Help();
  // The first route whose pattern matches the whole (already decoded) path and whose methods
  // match the request's; nothing when none does.
  static std::optional<ConsoleAnswer> Answer(const std::string& path, const std::string& method);

  static std::vector<std::string> Words(const std::string& line);

 private:
  struct Entry {
    std::string name;
    std::string help;
    Command command;
  };
  struct RouteEntry {
    std::regex pattern;
    std::regex methods;
    Route route;
  };
  struct Registry {
    std::vector<Entry> commands;
    std::vector<RouteEntry> routes;
  };
  static Registry& Get();
};

}  // namespace quor

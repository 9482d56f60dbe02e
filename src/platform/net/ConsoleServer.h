#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace quor {

// The developer console: an HTTP server on 127.0.0.1 that runs the registered commands and routes
// (ConsoleCommands) on the main thread. It is a remote control of the save, so it runs only when
// asked for, answers only the loopback address, and wants the token it writes at start (readable
// by its owner alone) in the "X-Console-Token" header of every request.
//
//   GET  /help                    the commands and their help texts
//   POST /command                 the body is the typed line, e.g. "setcoins 120"
//   GET or HEAD <path>            the first route whose pattern matches the decoded path
class ConsoleServer {
 public:
  static constexpr const char* TokenHeader = "X-Console-Token";

  ConsoleServer();
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  // Makes a new token, writes it to `tokenFile` (mode 0600) and listens on 127.0.0.1:`port`
  // (0 takes a free port). False, with the reason logged, when the token cannot be written or the
  // port cannot be had.
  bool Start(int port, const std::string& tokenFile);
  void Stop();
  bool Running() const { return thread_.joinable(); }
  int Port() const { return port_; }
  const std::string& Token() const { return token_; }

  // How long a request waits for the main thread to run it before it is answered 503.
  std::chrono::milliseconds MainThreadWait{5000};

  // Whether a request from `remoteAddress` carrying `token` may reach the commands.
  static bool Allowed(const std::string& remoteAddress, const std::string& token, const std::string& expected);
  static std::string NewToken();

 private:
  void Serve();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string token_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};

}  // namespace quor

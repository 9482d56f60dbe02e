/*
 * Serves the console over HTTP on a thread of its own, while commands and routes run on the main
 * thread. A request first passes the token check, then its handler posts work through OnMainThread
 * and waits; the answer, or 503, goes back. Stop shares stopping_ with those waits, so a Stop
 * called on the main thread is not held up by a request that is itself waiting for that thread.
 */
#include "platform/net/ConsoleServer.h"

#include <httplib.h>

#include <atomic>
#include <future>
#include <optional>
#include <random>

#include "platform/app/Log.h"
#include "platform/app/MainThread.h"
#include "platform/net/ConsoleCommands.h"
#include "platform/storage/Files.h"

namespace quor {

namespace {

// Runs `work` on the main thread and waits for its answer; nothing when the main thread does not
// get to it in time or drops it.
template <class T>
std::optional<T> OnMainThread(std::function<T()> work, std::chrono::milliseconds wait,
                              const std::atomic<bool>& stopping) {
  // Shared, because the waiter may give up and leave while the posted work still holds the
  // promise; that work may then run after its request was answered 503.
  auto promise = std::make_shared<std::promise<T>>();
  std::future<T> answer = promise->get_future();
  MainThread::Post([promise, work = std::move(work)] {
    try {
      promise->set_value(work());
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  // In short waits, so that a console being stopped from the main thread lets go at once.
  const auto until = std::chrono::steady_clock::now() + wait;
  while (answer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (stopping || std::chrono::steady_clock::now() >= until) return std::nullopt;
  }
  try {
    // A promise destroyed without a value makes get() throw std::future_error.
    return answer.get();
  } catch (const std::future_error&) {
    return std::nullopt;  // dropped unrun, as when the game stops
  } catch (const std::exception& e) {
    Log::Error(std::string("Console: a command failed: ") + e.what());
    return std::nullopt;
  }
}

bool SameText(const std::string& a, const std::string& b) {
  // Compares every byte whatever it finds, so the answer's timing tells nothing of the token.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

void Busy(httplib::Response& res) {
  res.status = 503;
  res.set_content("The game did not answer in time", "text/plain");
}

}  // namespace

// Defined here because the header only declares httplib::Server, and unique_ptr needs the full
// type to destroy it.
ConsoleServer::ConsoleServer() = default;

// Destroying a std::thread that is still joinable would end the program.
ConsoleServer::~ConsoleServer() { Stop(); }

std::string ConsoleServer::NewToken() {
  std::random_device device;
  static constexpr char Hex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    const uint32_t word = device();
    // Takes the lowest four bits first, so the word 0x1a becomes "a1000000"; eight words make 64
    // digits.
    for (int k = 0; k < 8; ++k) token += Hex[(word >> (4 * k)) & 0xF];
  }
  return token;
}

bool ConsoleServer::Allowed(const std::string& remoteAddress, const std::string& token, const std::string& expected) {
  const bool loopback = remoteAddress == "127.0.0.1" || remoteAddress == "::1";
  // The empty check matters: two empty texts compare as equal, and token_ is empty after a failed
  // Start.
  return loopback && !expected.empty() && SameText(token, expected);
}

bool ConsoleServer::Start(int port, const std::string& tokenFile) {
  Stop();
  // Stop left this set, and waits would give up after their first 20 ms.
  stopping_ = false;
  token_ = NewToken();
  // The token is on disk before the port opens, so whoever finds the port open can read it; a
  // failed bind below deletes the file again.
  if (!Files::WriteAtomic(tokenFile, token_ + "\n", 0600)) {
    Log::Error("Console: cannot write the token file " + tokenFile + "; the console stays off");
    token_.clear();
    return false;
  }
  server_ = std::make_unique<httplib::Server>();
  httplib::Server& s = *server_;
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  // One request per connection, so no worker stays with an idle client between requests.
  s.set_keep_alive_max_count(1);

  // Runs ahead of the routes: Unhandled lets the request go on to them, Handled ends it here.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (Allowed(req.remote_addr, req.get_header_value(TokenHeader), token_)) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    Log::Warning("Console: refused a request from " + req.remote_addr + " without the right token");
    res.status = 403;
    res.set_content("Forbidden", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  // Added ahead of the catch-all below, which would otherwise take /help too.
  s.Get("/help", [this](const httplib::Request&, httplib::Response& res) {
    auto help = OnMainThread<std::string>([] { return ConsoleCommands::Help(); }, MainThreadWait, stopping_);
    if (!help) return Busy(res);
    res.set_content(*help, "text/plain");
  });
  s.Post("/command", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string line = req.body;
    auto answer = OnMainThread<std::string>([line] { return ConsoleCommands::Run(line); }, MainThreadWait, stopping_);
    if (!answer) return Busy(res);
    res.set_content(*answer, "text/plain");
  });
  // Also serves HEAD: the server sends the same headers without the body.
  s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.path, method = req.method;
    auto answer = OnMainThread<std::optional<ConsoleAnswer>>(
        [path, method] { return ConsoleCommands::Answer(path, method); }, MainThreadWait, stopping_);
    // The outer optional is empty when the main thread gave no answer (503), the inner one when no
    // route fits (404).
    if (!answer) return Busy(res);
    const ConsoleAnswer a = answer->value_or(ConsoleAnswer::NotFound());
    res.status = a.status;
    if (a.filePath.empty()) {
      res.set_content(a.body, a.contentType);
      return;
    }
    // Read on the server's thread, so a large file does not hold up a frame.
    auto bytes = Files::ReadBytes(a.filePath);
    if (!bytes) {
      res.status = 404;
      res.set_content("Not found", "text/plain");
      return;
    }
    res.set_header("Content-Disposition", "attachment; filename=" + a.downloadName);
    res.set_content(std::string(bytes->begin(), bytes->end()), a.contentType);
  });

  if (port == 0) {
    port_ = s.bind_to_any_port("127.0.0.1");
    // A failed bind gives a negative number; port_ uses 0 for having no port.
    if (port_ <= 0) port_ = 0;
  } else if (s.bind_to_port("127.0.0.1", port)) {
    port_ = port;
  } else {
    port_ = 0;
  }
  if (port_ == 0) {
    Log::Error("Console: cannot listen on 127.0.0.1:" + std::to_string(port) + "; the console stays off");
    server_.reset();
    Files::Delete(tokenFile);
    token_.clear();
    return false;
  }
  thread_ = std::thread([this] { Serve(); });
  // A stop before the server runs would be missed and leave its thread listening for ever.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Log::Info("Console: listening on 127.0.0.1:" + std::to_string(port_) + "; token in " + tokenFile);
  return true;
}

void ConsoleServer::Serve() { server_->listen_after_bind(); }

// The order matters: stopping_ frees waiting handlers and stop() ends the listening, so that join
// can return; server_ goes last because the thread uses it. With nothing started, there is nothing
// to stop or join.
void ConsoleServer::Stop() {
  stopping_ = true;
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = 0;
}

}  // namespace quor

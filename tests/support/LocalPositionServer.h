/*
 * Runs an HTTP server on threads of its own inside the test process. A POST goes to Answer, which
 * decodes the form, has Check judge it, notes the request, waits if told to, and replies with the
 * test's body or the one DefaultBody makes from the stored records. Tests steer it through Set,
 * Seed and SetPicture and read back what arrived through the getters. Both sides share the maps
 * and lists under one mutex, while an atomic flag ends the waits at shutdown.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/net/FormData.h"
#include "platform/net/Hmac.h"

namespace quor::testing {

// The signing key of the tests' servers: 128 characters.
inline std::string TestSigningKey() {
  std::string key;
  for (int i = 0; i < 8; ++i) key += "0123456789abcdef";
  return key;
}

// A position server on 127.0.0.1 at a port of the system's choosing, for one test. It checks
// every request (method, content type, signature over the bytes received, fields and their
// order) and notes what is wrong; it answers as a test tells it to: a status, a body of its
// own, a token header fresh, dropped or empty, or a delay past the client's time-out. It
// also serves profile pictures under "/graph/<id>/picture". It stops when the test ends, or
// by itself after a minute should a test forget it.
class LocalPositionServer {
 public:
  // Fresh sends a new numbered token, Empty sends the header without a value, and Dropped sends no
  // header and leaves LastToken() as it was.
  enum class TokenHeader { Fresh, Dropped, Empty };
  struct Behaviour {
    int status = 200;
    // Without a value the answer comes from DefaultBody; an empty string is a body of its own.
    std::optional<std::string> body;
    TokenHeader token = TokenHeader::Fresh;
    double delaySeconds = 0.0;
  };
  struct Received {
    std::string method, path, contentType, signature, body;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string problem;  // empty when the request is as it should be
  };
  struct Record {
    std::string position, character;
  };

  LocalPositionServer() {
    server_.set_read_timeout(2, 0);
    server_.set_write_timeout(2, 0);
    server_.Post("/register", [this](const httplib::Request& q, httplib::Response& a) { Answer("/register", q, a); });
    server_.Post("/update", [this](const httplib::Request& q, httplib::Response& a) { Answer("/update", q, a); });
    server_.Post("/friends", [this](const httplib::Request& q, httplib::Response& a) { Answer("/friends", q, a); });
    server_.Get(R"(/graph/([^/]+)/picture)", [this](const httplib::Request& q, httplib::Response& a) { Picture(q, a); });
    // Bound before the thread starts, so Address() has its port as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    watchdog_ = std::thread([this] {
      // 600 waits of 100 ms make the minute. Looking at the flag between them keeps the destructor
      // from waiting much longer than one of them.
      for (int i = 0; i < 600 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      server_.stop();
    });
  }
  ~LocalPositionServer() {
    // Set before the joins, since it cuts short both the watchdog's loop and a delayed answer.
    // Both threads use members of this object, so they must have ended before it goes.
    stopping_ = true;
    server_.stop();
    thread_.join();
    watchdog_.join();
  }

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string GraphBase() const { return Address() + "/graph/"; }

  // What the next answers to a path do, until told otherwise.
  void Set(const std::string& path, Behaviour b) {
    std::lock_guard lock(mutex_);
    // Replaces the whole behaviour of the path, so Set("/update", {}) brings back the defaults.
    behaviour_[path] = b;
  }
  // Gives a user a record as if an /update had come from them; an earlier one is overwritten.
  void Seed(const std::string& id, Record record) {
    std::lock_guard lock(mutex_);
    records_[id] = record;
  }
  void SetPicture(const std::string& id, std::string bytes, int status = 200) {
    std::lock_guard lock(mutex_);
    pictures_[id] = {status, std::move(bytes)};
  }
  // Returns a copy, so a test can walk through it while further requests arrive.
  std::vector<Received> Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::vector<Received> Requests(const std::string& path) const {
    std::vector<Received> out;
    // Requests() takes the lock itself; holding the mutex here as well would lock it twice on one
    // thread.
    for (auto& r : Requests()) {
      if (r.path == path) out.push_back(r);
    }
    return out;
  }
  std::vector<std::string> PictureHits() const {
    std::lock_guard lock(mutex_);
    return pictureHits_;
  }
  std::string LastToken() const {
    std::lock_guard lock(mutex_);
    return lastToken_;
  }

 private:
  // The order counts: /update must send position, character, user, access_token, version,
  // platform, device. A path without fields of its own, such as /register, has just the last five.
  static std::vector<std::string> ExpectedNames(const std::string& path) {
    std::vector<std::string> names;
    if (path == "/update") names = {"position", "character"};
    if (path == "/friends") names = {"friends"};
    for (const char* common : {"user", "access_token", "version", "platform", "device"}) names.push_back(common);
    return names;
  }

  // Returns the first problem found, or an empty string. The signature is computed over the raw
  // body, so a different encoding of the same fields does not match.
  static std::string Check(const std::string& path, const Received& r) {
    if (r.method != "POST") return "method " + r.method;
    if (r.contentType != "application/x-www-form-urlencoded") return "content type " + r.contentType;
    if (!Hmac::SameText(r.signature, Hmac::Sha1Hex(TestSigningKey(), r.body))) return "bad signature";
    std::vector<std::string> names;
    for (auto& [name, value] : r.fields) {
      names.push_back(name);
      if (value.empty() && name != "token") return "empty " + name;
    }
    std::vector<std::string> expected = ExpectedNames(path);
    // A token is optional, but may only come last: /update passes with its seven names or with
    // "token" as the eighth.
    if (names.size() == expected.size() + 1 && names.back() == "token") expected.push_back("token");
    if (names != expected) return "fields out of order";
    return {};
  }

  void Answer(const std::string& path, const httplib::Request& q, httplib::Response& a) {
    Received r{q.method, path, q.get_header_value("Content-Type"), q.get_header_value("X-SIGNATURE"), q.body, {}, {}};
    if (auto fields = FormData::Decode(q.body)) r.fields = *fields;
    else r.problem = "not a form";
    if (r.problem.empty()) r.problem = Check(path, r);
    // Copied under the lock, which is released before the delay, so that tests and other requests
    // can go on meanwhile. The request is noted before the wait and shows in Requests() even if
    // the client gives up.
    Behaviour b;
    {
      std::lock_guard lock(mutex_);
      received_.push_back(r);
      if (auto it = behaviour_.find(path); it != behaviour_.end()) b = it->second;
    }
    for (double waited = 0.0; waited < b.delaySeconds && !stopping_; waited += 0.02) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A faulty request gets 400 whatever status the test has set.
    a.status = r.problem.empty() ? b.status : 400;
    // DefaultBody is skipped when the test supplies a body, so such an /update stores no record.
    a.set_content(b.body ? *b.body : DefaultBody(path, r), "text/plain");
    if (b.token == TokenHeader::Dropped) return;
    // Taken only here because DefaultBody locks the same mutex.
    std::lock_guard lock(mutex_);
    lastToken_ = b.token == TokenHeader::Empty ? "" : "token-" + std::to_string(++tokens_);
    a.set_header("token", lastToken_);
  }

  std::string Field(const Received& r, const std::string& name) const {
    for (auto& [n, v] : r.fields) {
      if (n == name) return v;
    }
    return {};
  }

  std::string DefaultBody(const std::string& path, const Received& r) {
    std::lock_guard lock(mutex_);
    if (path == "/update") records_[Field(r, "user")] = {Field(r, "position"), Field(r, "character")};
    if (path != "/friends") return "ok";
    nlohmann::json list = nlohmann::json::array();
    std::string ids = Field(r, "friends");
    // With "a,b" the passes take "a" from 0 to 1 and "b" from 2 to 3, then start is 4 and the loop
    // ends. Ids without a record are left out of the list.
    for (size_t start = 0; start <= ids.size();) {
      const size_t end = std::min(ids.find(',', start), ids.size());
      const std::string id = ids.substr(start, end - start);
      if (auto it = records_.find(id); it != records_.end()) {
        list.push_back({{"id", id}, {"position", it->second.position}, {"character", it->second.character}, {"push_id", nullptr}});
      }
      start = end + 1;
    }
    return list.dump();
  }

  void Picture(const httplib::Request& q, httplib::Response& a) {
    const std::string id = q.matches[1];
    std::lock_guard lock(mutex_);
    // Noted before the lookup, so requests for unknown pictures count too.
    pictureHits_.push_back(id);
    auto it = pictures_.find(id);
    if (it == pictures_.end()) {
      a.status = 404;
      return;
    }
    a.status = it->second.first;
    a.set_content(it->second.second, "image/png");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_, watchdog_;
  // Atomic because the threads read it without the mutex.
  std::atomic<bool> stopping_{false};
  // Guards the members below; mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::map<std::string, Behaviour> behaviour_;
  std::map<std::string, Record> records_;
  std::map<std::string, std::pair<int, std::string>> pictures_;
  std::vector<Received> received_;
  std::vector<std::string> pictureHits_;
  std::string lastToken_;
  int tokens_ = 0;
};

}  // namespace quor::testing

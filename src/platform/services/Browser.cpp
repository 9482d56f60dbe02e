/*
 * Checks a web address and starts the desktop's opener on it, keeping a list of the addresses
 * asked for. The address check comes before the forced failure and the headless answer, so a
 * headless run refuses the same addresses as one with a window.
 */
#include "platform/services/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/app/RunState.h"
#include "platform/services/Services.h"

extern char** environ;

namespace quor {
namespace {

struct State {
  std::vector<std::string> opened;
};

State& S() { return RunState::Get<State>(); }

// Hands the address to the desktop's opener without waiting for it; a detached thread
// reaps its exit so no zombie is left.
bool Launch(const std::string& url) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // The result is an error number, zero for success. Success means the opener was started; its own
  // exit status is not looked at.
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  // The pid is captured by value because the thread outlives this call.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool Browser::Acceptable(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme || url.size() > 2048) return false;
  // Unsigned matters: byte 0xC3 is 195 here and passes, but as a signed char it would be -61 and
  // count as a control character.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool Browser::OpenUrl(const std::string& url) {
  S().opened.push_back(url);
  if (!Acceptable(url)) {
    Log::Error("The address \"" + url + "\" is not a web address; it is not opened");
    return false;
  }
  const auto settings = Services::ReadSettings("browser");
  if (Services::Knob(settings, "fail", false)) {
    Log::Error("The browser could not open " + url);
    return false;
  }
  if (Engine::Current().Config().headless) {
    Log::Info("Open " + url + " (headless: not opened)");
    return true;
  }
  if (!Launch(url)) {
    Log::Error("The browser could not open " + url);
    return false;
  }
  Log::Info("Opened " + url);
  return true;
}

const std::vector<std::string>& Browser::Opened() { return S().opened; }

}  // namespace quor

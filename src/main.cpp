// The quor executable: the game in a window, or headless for tests and benchmarks.
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/Commands.h"
#include "flight/Autopilots.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/net/ConsoleServer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Localization.h"

namespace {

constexpr int DefaultConsolePort = 7447;

// The defaults stand for "not given": frames below 0 runs until something asks to quit, and a
// width of 0 leaves the size to the engine's own configuration.
struct Options {
  bool headless = false;
  long frames = -1;
  std::string dataDir;
  std::string screenshot;
  Autopilots::Kind autopilot = Autopilots::Kind::None;
  std::string language;
  int width = 0;
  int height = 0;
  bool tv = false;
  bool console = false;
  int consolePort = DefaultConsolePort;
};

// Frames a screenshot runs when --frames does not say: enough for the start-up scene to load and settle.
constexpr long ScreenshotFrames = 10;

void Usage() {
  std::cout << "Usage: quor [options]\n"
               "  --headless        run without a window or sound\n"
               "  --frames N        stop after N frames\n"
               "  --data-dir DIR    keep the save and other files in DIR\n"
               "  --screenshot FILE draw offscreen and write the last frame to FILE as PNG\n"
               "  --autopilot KIND  let a developer autopilot fly: look-ahead or plan\n"
               "  --language NAME   start in a language (\"English\", \"Arabic\", \"Japanese\"...)\n"
               "  --size WxH        the window's (or the screenshot's) size in pixels, e.g. 500x700\n"
               "  --tv              run as on a TV: arrow keys and a gamepad move the focus\n"
               "  --console         open the developer console on 127.0.0.1 (its token is written\n"
               "                    to console-token in the data folder)\n"
               "  --console-port N  the console's port (7447; 0 takes a free one)\n"
               "  --version         print the version\n"
               "  --help            print this text\n";
}

// Fills the options from left to right, so a repeated option keeps its last value. False means the
// program should end now with exitCode: 0 after --help or --version, 2 for a bad command line.
bool Parse(int argc, char** argv, Options& o, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option. It
    // is taken whatever it looks like: "--data-dir --tv" names a folder "--tv". Null, with a
    // message printed, when the command line ends here.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "quor: " << a << " needs " << what << "\n";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      Usage();
      exitCode = 0;
      return false;
    } else if (a == "--version") {
      std::cout << "quor " << quor::Application::Version() << "\n";
      exitCode = 0;
      return false;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--tv") {
      o.tv = true;
    } else if (a == "--console") {
      o.console = true;
    } else if (a == "--console-port") {
      const char* v = value("a port number");
      const std::string text = v ? v : "";
      // The length is tested before std::stoi runs: five digits give at most 99999, which fits an
      // int, and the last test then turns away what is above 65535. A missing value becomes empty
      // text and fails the first test.
      if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(text) > 65535) {
        std::cerr << "quor: --console-port needs a port number\n";
        exitCode = 2;
        return false;
      }
      // Naming a port also opens the console, so --console need not be given as well.
      o.console = true;
      o.consolePort = std::stoi(text);
    } else if (a == "--frames") {
      const char* v = value("a number");
      if (!v) {
        exitCode = 2;
        return false;
      }
      // Digits only, and no more than a long holds.
      const std::string text = v;
      // strtol sets errno on overflow but does not clear it on success, so an older error would
      // otherwise look like a number out of range.
      errno = 0;
      o.frames = std::strtol(text.c_str(), nullptr, 10);
      // A minus sign is not a digit, so "-5" is refused and the negative "no limit" cannot come
      // from the command line. "0" passes and runs no frame at all.
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || errno == ERANGE) {
        std::cerr << "quor: --frames needs a number of frames, not \"" << text << "\"\n";
        Usage();
        exitCode = 2;
        return false;
      }
    } else if (a == "--data-dir") {
      const char* v = value("a folder");
      if (!v) {
        exitCode = 2;
        return false;
      }
      o.dataDir = v;
    } else if (a == "--screenshot") {
      const char* v = value("a file name");
      if (!v) {
        exitCode = 2;
        return false;
      }
      o.screenshot = v;
    } else if (a == "--autopilot") {
      const char* v = value("look-ahead or plan");
      // Autopilots::Parse puts the kind straight into the options; a missing value and an unknown
      // name end the same way.
      if (!v || !Autopilots::Parse(v, o.autopilot)) {
        std::cerr << "quor: --autopilot needs look-ahead or plan\n";
        exitCode = 2;
        return false;
      }
    } else if (a == "--size") {
      const char* v = value("a size such as 500x700");
      const std::string text = v ? v : "";
      const size_t x = text.find('x');
      const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos;
      };
      // The order matters: both halves must be one to five digits before std::stoi sees them, and
      // the sizes are stored as part of the test. "500x700" splits at index 3 into 500 and 700;
      // "500x" leaves an empty second half and "500x700x2" leaves "700x2", and both fail. Sides
      // under 16 are refused.
      if (x == std::string::npos || !digits(text.substr(0, x)) || !digits(text.substr(x + 1)) ||
          (o.width = std::stoi(text.substr(0, x))) < 16 || (o.height = std::stoi(text.substr(x + 1))) < 16) {
        std::cerr << "quor: --size needs a size such as 500x700\n";
        exitCode = 2;
        return false;
      }
    } else if (a == "--language") {
      const char* v = value("a language name");
      if (!v) {
        exitCode = 2;
        return false;
      }
      o.language = v;
    } else {
      std::cerr << "quor: unknown option " << a << "\n";
      Usage();
      exitCode = 2;
      return false;
    }
  }
  return true;
}

// The screen as the last frame left it.
bool WriteScreenshot(const std::string& path) {
  // The texture has the screen's size, so the picture is read back pixel for pixel. main calls
  // this while the engine is still in scope.
  quor::Texture2D picture(quor::Screen::Width(), quor::Screen::Height(), quor::TextureFormat::RGB24);
  picture.ReadPixels({0, 0, picture.Width(), picture.Height()}, 0, 0);
  const auto png = picture.EncodeToPng();
  // An empty result from the encoder counts as a failure, so no empty file is written.
  if (png.empty() || !quor::Files::WriteAtomic(path, png)) {
    std::cerr << "quor: cannot write " << path << "\n";
    return false;
  }
  quor::Log::Info("Wrote the last frame to " + path);
  return true;
}

}  // namespace

// Sets everything up in a fixed order, runs the frames and gives the exit code: 0 for a normal
// end, 1 when data, window or screenshot fails, 2 for options that cannot be used.
int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!Parse(argc, argv, options, exitCode)) return exitCode;
  // This comes before the folder is claimed and before the console token's path is built, as both
  // depend on it.
  if (!options.dataDir.empty()) quor::Paths::SetPersistentData(options.dataDir);

  const bool screenshot = !options.screenshot.empty();
  if (screenshot && options.headless) {
    std::cerr << "quor: --screenshot draws with OpenGL and cannot be headless\n";
    return 2;
  }
  // A count given by the user stays, even 0.
  if (screenshot && options.frames < 0) options.frames = ScreenshotFrames;

  quor::EngineConfig config;
  config.headless = options.headless;
  config.offscreen = screenshot;
  // --size sets width and height together, so testing one is enough.
  if (options.width > 0) {
    config.width = options.width;
    config.height = options.height;
  }
  // Screenshots step the same virtual time as headless runs, so they come out the same every time.
  config.virtualClock = options.headless || screenshot;
  // Checked before the engine is built, so that missing data ends the run with the list of folders
  // tried.
  if (!quor::Content::Found()) {
    std::cerr << "quor: the game's data was not found; looked in:\n";
    for (const std::string& folder : quor::Content::Candidates()) std::cerr << "  " << folder << "\n";
    return 1;
  }
  quor::Engine engine(config);
  // A folder that cannot be written, or that another game holds, is told once here; the game
  // then runs without saving, and Preferences::Problem keeps the reason for the interface.
  // The claim lasts as long as the run.
  quor::Preferences::ClaimFolder();
  quor::Log::Info("Game data from " + quor::Content::Root());
  // Set before the first scene loads, so its components find the TV platform from their first
  // frame.
  if (options.tv) quor::Application::SetPlatform(quor::RuntimePlatform::AndroidTV);
  quor::Log::Info(std::string("Quor ") + quor::Application::Version() + (options.headless ? " (headless)" : ""));
  // Without --headless a window module must exist, and this holds for offscreen screenshots too;
  // its absence means that opening failed.
  if (!options.headless && !engine.Module<quor::Window>()) {
    std::cerr << "quor: cannot open a window (" << quor::Window::OpenError() << "); --headless runs without one\n";
    return 1;
  }

  Autopilots::Choose(options.autopilot);
  if (!options.language.empty()) {
    auto* localization = quor::Localization::Instance();
    // Needs the engine built above. An unknown language ends the run rather than falling back to
    // another one.
    if (!localization || !localization->SetCurrentLanguage(options.language, false)) {
      std::cerr << "quor: no language " << options.language << "\n";
      return 2;
    }
  }

  // Stopped before the engine goes: its requests run on the engine's main thread.
  quor::ConsoleServer console;
  if (options.console) {
    // The commands are registered before the server starts, so the first request already finds
    // them.
    Commands::Register();
    console.Start(options.consolePort, quor::Paths::PersistentData() + "/console-token");
  }

  engine.Scenes().LoadAdditive("Splash");
  // The frame limit and a quit request both end the loop, whichever comes first; with a negative
  // limit only the request does.
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    engine.Frame();
    if (engine.QuitRequested()) break;
  }
  if (screenshot && !WriteScreenshot(options.screenshot)) return 1;
  return 0;
}

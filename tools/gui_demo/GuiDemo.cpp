// Draws the interface framework over the running game, offscreen, into a picture:
//   quor_gui_demo OUT.png
// A few buttons in their looks, a scrolling list and a marker over the next platform.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/Game.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "interface/GuiView.h"
#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/render/GuiSprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "platform/storage/Files.h"
#include "platform/text/TextMesh.h"
#include "world/WorldGenerator.h"

namespace {

// Looks in the directory fixed at build time by QUOR_GUI_DEMO_DIR. A file that cannot be opened
// gives an empty string.
std::string ReadBeside(const char* name) {
  std::ifstream in(std::string(QUOR_GUI_DEMO_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives null when nothing lies at the path. The callers in main use the result at once, so the
// paths they name must exist in GuiDemo.json.
quor::Object* Child(quor::Object& o, const std::string& path) {
  quor::Transform* t = o.GetTransform().Find(path);
  return t ? &t->GetObject() : nullptr;
}

// A card of the list: a panel, a coloured badge with a star, a name.
void AddCard(quor::Object& items, int i) {
  // Both lists have eight entries and are read with i % 8, so card 8 looks like card 0 again; keep
  // the modulo in step with their length.
  static const char* colours[] = {"#f28c28ff", "#4ee08aff", "#5aa8f0ff", "#e85a7aff", "#b07cf0ff", "#f2d03cff", "#40c8c0ff", "#f07850ff"};
  static const char* names[] = {"ORBECK", "MAX", "GOLDEN", "PIP", "NOVA", "SUNNY", "TEAL", "EMBER"};
  quor::Object* card = quor::Object::Create(std::string("Card") + std::to_string(i), &items.GetTransform());
  // Centres are 2.5 apart and a panel is 2.2 wide, which leaves 0.3 between cards; card 2 stands
  // at 1.3 + 5.0 = 6.3.
  card->GetTransform().SetLocalPosition({1.3f + 2.5f * static_cast<float>(i), 0.0f, -0.01f});
  auto sprite = [&](const char* name, const char* spriteName, glm::vec2 size, glm::vec3 at, const char* color, bool sliced) {
    quor::Object* o = quor::Object::Create(name, &card->GetTransform());
    o->SetLayer(quor::Layers::NameToLayer("UI"));
    o->GetTransform().SetLocalPosition(at);
    auto* s = o->AddComponent<quor::GuiSprite>();
    s->Sprite = spriteName;
    s->Size = size;
    s->Sliced = sliced;
    s->Border = 0.35f;
    std::string hex(color);
    // Reads the two hex digits of channel k, after the '#': byte(0) of "#f28c28ff" is f2, 242 /
    // 255 or about 0.95. All four channels are read, so a colour without its alpha digits makes
    // stoi throw.
    auto byte = [&](int k) { return static_cast<float>(std::stoi(hex.substr(static_cast<size_t>(1 + 2 * k), 2), nullptr, 16)) / 255.0f; };
    s->SetColor({byte(0), byte(1), byte(2), byte(3)});
    // Comes last, once all the fields it builds from are set.
    s->Rebuild();
  };
  // Panel, badge and star each step 0.01 along z, so the flat layers do not share a depth. Card 1
  // alone has a light panel, and its name is dark to match.
  sprite("Panel", "Panel", {2.2f, 2.05f}, {0, 0, 0}, i == 1 ? "#fff3d6ff" : "#2c3d63ff", true);
  sprite("Badge", "Circle", {1.0f, 1.0f}, {0, 0.25f, -0.01f}, colours[i % 8], false);
  sprite("Star", "Star", {0.5f, 0.5f}, {0, 0.25f, -0.02f}, "#ffffffff", false);
  quor::Object* label = quor::Object::Create("Name", &card->GetTransform());
  label->SetLayer(quor::Layers::NameToLayer("UI"));
  label->GetTransform().SetLocalPosition({0, -0.62f, -0.01f});
  auto* text = label->AddComponent<quor::TextMesh>();
  text->FontSize = 0.3f;
  text->Bold = true;
  text->WordWrap = false;
  text->RectSize = {2.0f, 0.5f};
  text->FaceColor = i == 1 ? quor::Color(0.11f, 0.16f, 0.29f, 1.0f) : quor::Color(0.91f, 0.93f, 0.96f, 1.0f);
  text->SetText(names[i % 8]);
  text->MarkForRebuild();
}

// Takes the picture at the current screen size, so the frames to be shown must have run already.
// False means that the encoding gave nothing or the file could not be written.
bool WritePicture(const std::string& path) {
  quor::Texture2D picture(quor::Screen::Width(), quor::Screen::Height(), quor::TextureFormat::RGB24);
  picture.ReadPixels({0, 0, picture.Width(), picture.Height()}, 0, 0);
  const auto png = picture.EncodeToPng();
  return !png.empty() && quor::Files::WriteAtomic(path, png);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 stands for wrong usage, 1 for a run that failed.
  if (argc != 2) {
    std::cerr << "usage: quor_gui_demo OUT.png\n";
    return 2;
  }
  const auto dataDir = std::filesystem::temp_directory_path() / "quor-gui-demo";
  std::filesystem::create_directories(dataDir);
  // Set before the engine exists, so that what the demo stores goes to a temporary folder from the
  // start.
  quor::Paths::SetPersistentData(dataDir.string());
  quor::EngineConfig config;
  config.headless = false;
  config.offscreen = true;
  config.virtualClock = true;
  quor::Engine engine(config);
  // Puts the demo scene among the content under the path from which LoadNow("GuiDemo") takes it,
  // so it must come before that call.
  quor::Content::SetOverlay("scenes/GuiDemo.json", ReadBeside("GuiDemo.json"));

  engine.Scenes().LoadAdditive("Splash");
  // Startup spreads over many frames, so it is polled, for at most 900. HasInstance is asked
  // before Instance each time, as the game may not exist yet.
  for (int frame = 0; frame < 900 && !(Game::HasInstance() && Game::Instance().Ready && Gui::HasInstance()); ++frame) engine.Frame();
  if (!Gui::HasInstance()) {
    std::cerr << "quor_gui_demo: the game did not start\n";
    return 1;
  }
  engine.RunFrames(90);  // the splash fades away

  Gui& gui = *Gui::Instance();
  engine.Scenes().LoadNow("GuiDemo");
  quor::Object* demo = quor::Object::FindByName("Demo");
  demo->GetTransform().SetParent(&gui.GetTransform(), false);
  // The cards are added before the views are shown, so the list opens with its content in place.
  for (int i = 0; i < 4; ++i) AddCard(*Child(*demo, "List/Items"), i);
  engine.RunFrames(2);

  for (const char* view : {"Hud", "Buttons", "List"}) Child(*demo, view)->GetComponent<GuiView>()->Show();
  // The launch button held down, the selfie button in its inactive look.
  Child(*demo, "Buttons/Launch")->GetComponent<GuiButton>()->SetActive(true);
  Child(*demo, "Buttons/Pause")->GetComponent<GuiButton>()->SetActive(true);
  Child(*demo, "Buttons/Sound")->GetComponent<GuiButton>()->SetActive(true);
  // Puts the view on the end of "Down", so the button looks pressed without any touch.
  Child(*demo, "Buttons/Launch")->GetComponent<GuiView>()->GoToLastFrame("Down");
  
  auto* marker = Child(*demo, "Marker")->GetComponent<GuiTrack>();
  // The generator's position is shifted in x by the game's Offset to get the place in the scene;
  // 1.6 more in y lifts the marker above the platform's pivot.
  marker->Point = WorldGenerator::Instance().GetInstancePosition(2) + glm::vec3(static_cast<float>(Game::Instance().Offset), 0, 0) +
                  glm::vec3(0.0f, 1.6f, 0.0f);
  // Needs Point to be set first; the marker then starts at its goal instead of travelling there.
  marker->JumpToTarget();
  // Gives the views shown above time to play in before the picture is taken.
  engine.RunFrames(60);
  if (!WritePicture(argv[1])) {
    std::cerr << "quor_gui_demo: cannot write " << argv[1] << "\n";
    return 1;
  }
  quor::Log::Info(std::string("Wrote ") + argv[1]);
  return 0;
}

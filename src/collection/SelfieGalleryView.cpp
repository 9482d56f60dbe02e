/*
 * Runs the selfie gallery from opening to closing and streams its thumbnails. ShowAnimated builds
 * the cells once, stops game input and the main camera, and lets the cells appear one by one;
 * HideAnimated gives input and camera back. The cells' renderers call Load and Unload as they
 * enter and leave view: Load picks a box and may start LoadRoutine, which hands RunLoad to a job,
 * waits for it across frames and then uploads the pixels on the main thread. Loads under way or
 * finished sit in loaders_ until Unload, and textures and most buffers return to pools for reuse.
 */
#include "collection/SelfieGalleryView.h"

#include <algorithm>
#include <cmath>

#include "collection/SelfieGalleryItemView.h"
#include "collection/SelfieGalleryResizeItem.h"
#include "collection/SelfiePixels.h"
#include "collection/SelfieView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "core/Jobs.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiScroll.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SelfieGalleryView);

std::vector<uint8_t> SelfieGalleryView::BufferPool::Get() {
  std::lock_guard lock(mutex_);
  if (buffers_.empty()) return std::vector<uint8_t>(1);
  std::vector<uint8_t> buffer = std::move(buffers_.front());
  buffers_.pop_front();
  return buffer;
}

void SelfieGalleryView::BufferPool::Return(std::vector<uint8_t> buffer) {
  std::lock_guard lock(mutex_);
  buffers_.push_back(std::move(buffer));
}

size_t SelfieGalleryView::BufferPool::Size() {
  std::lock_guard lock(mutex_);
  return buffers_.size();
}

void SelfieGalleryView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Scroll", Scroll);
  f("ItemTemplate", ItemTemplate);
  f("ItemSeparation", ItemSeparation);
  f("ItemDelay", ItemDelay);
  f("ItemsDelay", ItemsDelay);
  f("Close", Close);
  f("Items", Items);
}

void SelfieGalleryView::OnBegin() {
  const float w = static_cast<float>(quor::Screen::Width()), h = static_cast<float>(quor::Screen::Height());
  // The spacing takes the screen's shape: with y 3.5 on a 1920x1080 screen x becomes about 6.22,
  // replacing the value from the fields.
  if (h > 0.0f) ItemSeparation.x = ItemSeparation.y * w / h;
  if (GuiButton* close = Close.Get()) close->Click = [this] { HideAnimated(); };
  // This one texture stands for nothing loaded; Unload compares against it by pointer to keep it
  // out of the pool.
  if (!TransparentTexture) {
    TransparentTexture = std::make_shared<quor::Texture2D>(1, 1, quor::TextureFormat::RGBA32);
    TransparentTexture->SetPixel(0, 0, glm::vec4(0.0f));
    TransparentTexture->Apply();
  }
}

void SelfieGalleryView::OnTeardown() {
  // Running jobs hold their own references to the load and the pool, so they may outlive the
  // gallery; the flag makes a PNG decode stop early.
  for (auto& load : loaders_) load->Canceled.store(true, std::memory_order_release);
  // The subscribed callback captures this, so it must be removed before the gallery goes.
  if (focusSubscription_ >= 0 && Gui::HasInstance()) Gui::Instance()->FocusChanged.Unsubscribe(focusSubscription_);
  focusSubscription_ = -1;
}

void SelfieGalleryView::ShowAnimated() {
  if (GuiScroll* scroll = Scroll.Get()) {
    scroll->SetOffset(glm::vec3(0.0f));
    scroll->UpdateContentPosition();
  }
  MakeItems();
  Show();
  StartRoutine(Appear());
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = false;
  // The main camera stays on while Intro plays and goes off at its end, or at once when there is
  // no such sequence.
  auto afterIntro = [this] {
    if (Game::HasInstance()) SetGameRunning(false);
  };
  if (HasSequence("Intro")) {
    Play("Intro", afterIntro);
  } else {
    afterIntro();
  }
  if (Gui::HasInstance()) Gui::Instance()->UpdateFocus(Close.Get());
}

// Input and the main camera come back as soon as the hiding starts, not when its animation ends.
// The guard keeps a second call from starting it again.
void SelfieGalleryView::HideAnimated() {
  if (!Visible || Hiding) return;
  for (auto& item : Items) {
    if (item) item->HideAnimated();
  }
  GuiView::HideAnimated();
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = true;
  SetGameRunning(true);
}

void SelfieGalleryView::SetGameRunning(bool running) {
  if (!Game::HasInstance()) return;
  if (::MainCamera* camera = Game::Instance().MainCamera.Get()) camera->SetEnabled(running);
}

bool SelfieGalleryView::OnMenuButton() {
  if (!HandlesMenuButton()) return false;
  HideAnimated();
  return true;
}

void SelfieGalleryView::MakeItems() {
  SelfieGalleryItemView* templ = ItemTemplate.Get();
  if (!Items.empty() || !templ) return;
  templ->GetObject().SetActive(false);
  const int32_t best = SaveGame::Instance().MaxLanderPlatform();
  const glm::vec3 origin = templ->GetTransform().LocalPosition();
  quor::Transform* parent = templ->GetTransform().Parent();
  int k = 0;
  for (MilestoneDef& milestone : Milestones::List()) {
    if (milestone.SelfieCount == 0) continue;
    quor::Object* cell = quor::Object::Instantiate(templ->GetObject(), parent);
    cell->SetName("Item" + std::to_string(k));
    // Cells fill column by column, two to a column: k = 5 lands in column 2, row 1, that is at
    // origin plus (2 * ItemSeparation.x, -ItemSeparation.y).
    cell->GetTransform().SetLocalPosition(
        origin + glm::vec3(ItemSeparation.x * static_cast<float>(k / 2), -ItemSeparation.y * static_cast<float>(k % 2), 0.0f));
    auto* item = cell->GetComponent<SelfieGalleryItemView>();
    cell->SetActive(true);
    item->Gallery.Reset(this);
    item->Milestone = &milestone;
    if (TextSource* title = item->Title.Get()) {
      if (best < milestone.Platform) {
        title->LocalizedKey.clear();
        title->SetText("--");
      } else {
        title->SetInteger("N", milestone.Platform);
      }
    }
    if (GuiButton* button = item->Button.Get()) button->Click = [] {};
    Items.emplace_back(item);
    ++k;
  }
  if (GuiScroll* scroll = Scroll.Get()) {
    // Halving k + 1 gives the number of columns in use, so 5 cells make 3; the content is one
    // column wider than that.
    const float columns = std::floor(static_cast<float>(k + 1) / 2.0f);
    scroll->ContentSize = glm::vec3(ItemSeparation.x * (columns + 1.0f), scroll->Window().Size().y, 0.0f);
  }
  if (Gui::HasInstance() && focusSubscription_ < 0) {
    focusSubscription_ = Gui::Instance()->FocusChanged.Subscribe([this](GuiView* view) { OnFocusChanged(view); });
  }
}

// Hides the cells first, so that each one's ShowAnimated starts from hidden, then reveals them
// ItemDelay apart after ItemsDelay: by the default values the fourth begins about 0.35 seconds in.
quor::Routine SelfieGalleryView::Appear() {
  for (auto& item : Items) {
    if (item) item->Hide();
  }
  co_await quor::Seconds(ItemsDelay);
  for (auto& item : Items) {
    if (!item) continue;
    item->GetObject().SetActive(true);
    item->ShowAnimated();
    co_await quor::Seconds(ItemDelay);
  }
}

void SelfieGalleryView::OnFrame() {
  if (Visible && !Hiding && Gui::HasInstance()) {
    Gui& gui = *Gui::Instance();
    SelfieView* selfie = Gui::Views() ? Gui::Views()->Selfie.Get() : nullptr;
    GuiView* focused = gui.FocusView.Get();
    // When the selfie view closes, the focus may still lie inside it; it goes back to Close so
    // that the gallery has a visible target.
    if (selfie && focused && focused->IsParent(selfie) && !selfie->Visible) gui.UpdateFocus(Close.Get());
  }
  GuiView::OnFrame();
}

void SelfieGalleryView::OnFocusChanged(GuiView* view) {
  GuiScroll* scroll = Scroll.Get();
  auto* button = dynamic_cast<GuiButton*>(view);
  if (!scroll || !button || !button->IsParent(scroll)) return;
  auto* cell = button->GetObject().GetComponentInParent<SelfieGalleryItemView>(true);
  if (cell && cell->Button) scroll->ScrollToView(*cell->Button);
}

// Chooses a cell's box from its file and the player's progress. With best 5 and loop 0, a
// milestone at platform 3 shows its picture if the file exists and Skipped if not; platform 5
// shows its picture or Empty; platform 7 shows Empty even with a file. From loop 1 on, a cell
// without a file is Skipped whatever its platform.
void SelfieGalleryView::Load(SelfieGalleryItemView& item) {
  if (!item.Milestone) return;
  // A cell reported visible twice keeps the loader it has.
  for (const auto& load : loaders_) {
    if (load->item.Get() == &item) return;
  }
  item.ShowTexture(TransparentTexture);
  const float w = static_cast<float>(quor::Screen::Width()), h = static_cast<float>(quor::Screen::Height());
  if (h > 0.0f) item.UpdateAspect(w / h);
  const MilestoneDef& milestone = *item.Milestone;
  SaveGame& save = SaveGame::Instance();
  const int32_t best = save.MaxLanderPlatform();
  const int32_t loop = save.Loop();
  if (Selfies::Exists(milestone.SceneName) && (milestone.Platform <= best || loop >= 1)) {
    auto load = std::make_shared<TextureLoad>();
    load->scenename = milestone.SceneName;
    load->item.Reset(&item);
    // The entry stays after the loading ends, until Unload removes it; that is what makes the
    // check above hold for a loaded cell too.
    loaders_.push_back(load);
    item.ShowBox(SelfieGalleryItemView::Box::Picture);
    StartRoutine(LoadRoutine(std::move(load)));
    return;
  }
  GuiButton* button = item.Button.Get();
  if (milestone.Platform < best || loop >= 1) {
    item.ShowBox(SelfieGalleryItemView::Box::Skipped);
    const int32_t platform = milestone.Platform;
    if (button) {
      button->Click = [this, platform] {
        HideAnimated();
        if (Game::HasInstance()) Game::Instance().GoBackToPlatform(platform);
      };
    }
  } else {
    item.ShowBox(SelfieGalleryItemView::Box::Empty);
    if (button) button->Click = nullptr;
  }
}

// Ends what Load began. A load still under way is canceled and forgotten, and its routine then
// returns without touching the cell; a finished one gives its texture back to the pool and leaves
// the transparent one in its place.
void SelfieGalleryView::Unload(SelfieGalleryItemView& item) {
  const auto it = std::find_if(loaders_.begin(), loaders_.end(), [&](const auto& load) { return load->item.Get() == &item; });
  if (it != loaders_.end()) {
    (*it)->Canceled.store(true, std::memory_order_release);
    loaders_.erase(it);
  }
  if (item.ShownTexture() && item.ShownTexture() != TransparentTexture) {
    ReturnTexture(item.ShownTexture());
    item.ShowTexture(TransparentTexture);
  }
}

// The main thread's half of a load. Paths are resolved before queueing, so RunLoad needs nothing
// but the load and the pool; texture work waits until the job is done and stays on this side.
quor::Routine SelfieGalleryView::LoadRoutine(std::shared_ptr<TextureLoad> load) {
  SelfieGalleryItemView* item = load->item.Get();
  if (!item) co_return;
  item->Loading = true;
  // Set before the job is queued: set later, it could overwrite the job's clearing and leave the
  // wait below running forever.
  load->Loading.store(true, std::memory_order_relaxed);
  load->path = Selfies::GetPath(load->scenename);
  load->thumbPath = Selfies::GetThumbnailPath(load->scenename);
  load->thumbnailExists = Selfies::ThumbnailExists(load->scenename);
  std::shared_ptr<BufferPool> pool = bufferPool_;
  if (Jobs::HasInstance()) {
    Jobs::Instance().AddJob([load, pool] { RunLoad(*load, *pool); });
  } else {
    RunLoad(*load, *pool);
  }
  while (load->Loading.load(std::memory_order_acquire)) co_await quor::NextFrame();
  // A canceled load's buffer is left to go with it.
  if (load->Canceled.load(std::memory_order_acquire)) co_return;
  // The cell may have gone during the wait, so the pointer taken before it is not reused.
  item = load->item.Get();
  if (!item) co_return;
  item->Loading = false;
  if (!load->ok) {
    ReturnBuffer(std::move(load->data));
    item->ShowBox(SelfieGalleryItemView::Box::Empty);
    if (GuiButton* button = item->Button.Get()) button->Click = nullptr;
    co_return;
  }
  std::shared_ptr<quor::Texture2D> texture = GetTexture(load->width, load->height);
  // The pooled buffer may be longer than the picture, so the length comes from the size: 480x270
  // at 3 bytes a pixel is 388800 bytes.
  texture->LoadRawTextureData(load->data.data(), static_cast<size_t>(load->width) * static_cast<size_t>(load->height) * 3);
  texture->Apply();
  ReturnBuffer(std::move(load->data));
  item->UpdateAspect(static_cast<float>(load->width) / static_cast<float>(load->height));
  if (quor::Renderer* picture = item->Picture.Get()) picture->GetObject().SetActive(true);
  item->ShowTexture(texture);
  if (GuiButton* button = item->Button.Get()) {
    quor::Ref<SelfieGalleryItemView> cell(item);
    button->Click = [this, cell] {
      if (SelfieGalleryItemView* c = cell.Get()) OpenPicture(*c);
    };
  }
  if (item->SkippedBox) item->SkippedBox->GetObject().SetActive(false);
}

void SelfieGalleryView::RunLoad(TextureLoad& load, BufferPool& pool) {
  try {
    std::string whyNot;
    if (load.thumbnailExists) {
      load.data = pool.Get();
      const auto length = Selfies::ReadFromPath(load.thumbPath, load.data);
      const auto size = Selfies::ReadMetadata(load.thumbPath);
      if (!length) {
        whyNot = "it cannot be read";
      } else if (size && SelfiePixels::ThumbnailFits(size->x, size->y, *length, whyNot)) {
        load.width = size->x;
        load.height = size->y;
        load.ok = true;
      }
    } else {
      // Decoding needs two buffers: the one with the PNG's bytes goes back to the pool here, while
      // the pixels travel on in load.data.
      std::vector<uint8_t> file = pool.Get();
      const auto length = Selfies::ReadFromPath(load.path, file);
      load.data = pool.Get();
      if (!length) {
        whyNot = "it cannot be read";
      } else {
        const auto result = SelfiePixels::DecodePng(file.data(), *length, load.data, load.width, load.height,
                                                    &load.Canceled, whyNot);
        load.ok = result == SelfiePixels::Result::Done;
        if (result == SelfiePixels::Result::Canceled) whyNot.clear();
      }
      pool.Return(std::move(file));
    }
    if (!load.ok && !whyNot.empty()) quor::Log::Error("Selfie thumbnail of " + load.scenename + " not shown: " + whyNot);
  } catch (const std::exception& e) {
    load.ok = false;
    quor::Log::Error("Selfie thumbnail of " + load.scenename + " not shown: " + e.what());
  }
  // A failed, canceled or caught load reaches this line too; otherwise LoadRoutine would wait
  // forever.
  load.Loading.store(false, std::memory_order_release);
}

std::shared_ptr<quor::Texture2D> SelfieGalleryView::GetTexture(int width, int height) {
  const auto it = std::find_if(texturePool_.begin(), texturePool_.end(),
                               [&](const auto& t) { return t->Width() == width && t->Height() == height; });
  if (it == texturePool_.end()) return std::make_shared<quor::Texture2D>(width, height, quor::TextureFormat::RGB24);
  std::shared_ptr<quor::Texture2D> texture = *it;
  texturePool_.erase(it);
  return texture;
}

void SelfieGalleryView::ReturnTexture(std::shared_ptr<quor::Texture2D> texture) {
  if (texture) texturePool_.push_back(std::move(texture));
}

// Reads the picture before it needs the view, so a file that has gone turns the cell Empty even
// when there is no view. One texture, made at the first opening, serves each picture in turn.
void SelfieGalleryView::OpenPicture(SelfieGalleryItemView& item) {
  if (!item.Milestone) return;
  SelfieView* view = Gui::Views() ? Gui::Views()->Selfie.Get() : nullptr;
  if (!bigTexture_) {
    bigTexture_ = std::make_shared<quor::Texture2D>(std::max(1, quor::Screen::Width()), std::max(1, quor::Screen::Height()),
                                                   quor::TextureFormat::RGB24);
  }
  if (!Selfies::Read(item.Milestone->SceneName, *bigTexture_)) {
    item.ShowBox(SelfieGalleryItemView::Box::Empty);
    if (GuiButton* button = item.Button.Get()) button->Click = nullptr;
    return;
  }
  if (!view) return;
  view->ShowAnimated();
  view->LoadPicture(*item.Milestone, bigTexture_, nullptr);
}

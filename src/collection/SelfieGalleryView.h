#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "interface/GuiView.h"

namespace quor {
class Texture2D;
}
class GuiButton;
class GuiScroll;
class SelfieGalleryItemView;

// The gallery of selfies: a two-row horizontal grid with a cell per milestone that has a
// selfie spot. Only cells on screen load their thumbnails, read on the job thread into
// pooled buffers and put into pooled textures, so scrolling back and forth allocates nothing.
class SelfieGalleryView : public GuiView {
 public:
  // Byte buffers shared by the job thread and the main thread, each use under the lock.
  class BufferPool {
   public:
    // The oldest buffer, or a new one of one byte.
    std::vector<uint8_t> Get();
    void Return(std::vector<uint8_t> buffer);
    size_t Size();

   private:
    std::mutex mutex_;
    std::deque<std::vector<uint8_t>> buffers_;
  };

  // One pending load of a cell's thumbnail. The job thread owns data, width, height and ok
  // from the queueing until it clears Loading (release); the main thread reads them once it
  // sees Loading clear (acquire).
  struct TextureLoad {
    std::string scenename;
    quor::Ref<SelfieGalleryItemView> item;
    std::vector<uint8_t> data;
    std::atomic<bool> Canceled{false};
    std::string path;
    std::string thumbPath;
    bool thumbnailExists = false;
    int32_t width = 1;
    int32_t height = 1;
    bool ok = false;
    std::atomic<bool> Loading{false};
  };

  quor::Ref<GuiScroll> Scroll;
  quor::Ref<SelfieGalleryItemView> ItemTemplate;
  glm::vec2 ItemSeparation{4.9f, 3.5f};
  float ItemDelay = 1.0f / 30.0f;
  float ItemsDelay = 0.25f;
  quor::Ref<GuiButton> Close;
  std::shared_ptr<quor::Texture2D> TransparentTexture;
  std::vector<quor::Ref<SelfieGalleryItemView>> Items;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;
  void OnTeardown() override;
  void ShowAnimated() override;
  void HideAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override { return Visible && !Hiding; }

  // A cell came into view or left it.
  void Load(SelfieGalleryItemView& item);
  void Unload(SelfieGalleryItemView& item);

  std::vector<uint8_t> GetBuffer() { return bufferPool_->Get(); }
  void ReturnBuffer(std::vector<uint8_t> buffer) { bufferPool_->Return(std::move(buffer)); }
  // A pooled texture of exactly that size, or a new 8-bit RGB one.
  std::shared_ptr<quor::Texture2D> GetTexture(int width, int height);
  void ReturnTexture(std::shared_ptr<quor::Texture2D> texture);

  // The job's work, on whichever thread runs it: reads the thumbnail (or decodes the
  // picture when there is none) into load.data, then clears Loading last.
  static void RunLoad(TextureLoad& load, BufferPool& pool);

  const std::vector<std::shared_ptr<TextureLoad>>& Loaders() const { return loaders_; }
  const std::vector<std::shared_ptr<quor::Texture2D>>& TexturePool() const { return texturePool_; }
  BufferPool& Buffers() { return *bufferPool_; }
  // The cell's full picture in the selfie view; the empty box when its file has gone since.
  void OpenPicture(SelfieGalleryItemView& item);

 private:
  void MakeItems();
  quor::Routine Appear();
  quor::Routine LoadRoutine(std::shared_ptr<TextureLoad> load);
  void OnFocusChanged(GuiView* view);
  void SetGameRunning(bool running);

  std::vector<std::shared_ptr<quor::Texture2D>> texturePool_;
  std::shared_ptr<BufferPool> bufferPool_ = std::make_shared<BufferPool>();
  std::shared_ptr<quor::Texture2D> bigTexture_;
  std::vector<std::shared_ptr<TextureLoad>> loaders_;
  int focusSubscription_ = -1;
};

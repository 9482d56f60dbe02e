#pragma once

#include <array>
#include <cstdint>

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;

// The supply box opened on a platform: shown closed ("Intro", then "Loop"), opened by
// OpenButton ("Open"), and collected by DismissButton, which pays its coins once.
class SupplyBoxGetView : public GuiView {
 public:
  // (coin delta, weight) pairs of a box after the first.
  static constexpr std::array<float, 12> Delta = {-20.0f, 0.1f, -10.0f, 0.3f, 0.0f, 0.3f,
                                                  10.0f,  0.2f, 20.0f,  0.1f, 40.0f, 0.1f};

  quor::Ref<GuiButton> DismissButton;
  quor::Ref<GuiButton> OpenButton;
  quor::Ref<TextSource> Text;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;

  void Open();
  void Dismiss();
  int32_t Coins() const { return coins_; }
  bool IsOpen() const { return open_; }

  static int32_t GetSupplyBoxCoins();
  // The coins of a box for a draw r in [0, sum of the weights].
  static int32_t CoinsForDraw(float r, int32_t multiplier);

 private:
  int32_t coins_ = 0;
  bool open_ = false;
};

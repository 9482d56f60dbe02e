#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/routine/Routine.h"

namespace Achievements {

// The eleven one-time achievements; the names are also the save's keys
// ("Achievement[" + name + "]").
enum class AchievementType {
  SkipOver = 0,
  Combo6 = 1,
  Combo12 = 2,
  Combo24 = 3,
  Combo60 = 4,
  Combo120 = 5,
  Combo360 = 6,
  WinGame = 7,
  AllSelfies = 8,
  FirstSelfie = 9,
  BounceLand = 10,
  Size = 11,
};
const char* NameOf(AchievementType type);

// How achievements reach a platform. The base does nothing and calls back at once.
class ImplementationBase {
 public:
  virtual ~ImplementationBase() = default;
  virtual void Init(const std::map<AchievementType, bool>& achieved);
  virtual quor::Routine ShowAchievement(AchievementType type);
  virtual void OnImmediateDraw() {}
  virtual void ReportSucceded(const std::string& id);
  virtual void ShowAchievementUI(std::function<void()> callback);
  virtual void PlatformAchieved(const std::vector<std::string>& ids);
};

// The games account's achievement ids, one per type.
class AndroidAchievements {
 public:
  static const std::map<AchievementType, std::string>& Ids();
};

// Reports to the games account: full progress for each achieved type that has an id.
class AndroidImplementation : public ImplementationBase {
 public:
  void Init(const std::map<AchievementType, bool>& achieved) override;
  quor::Routine ShowAchievement(AchievementType type) override;
  // Opens the account's achievements screen; it never calls back.
  void ShowAchievementUI(std::function<void()> callback) override;
};

// Keeps which achievements are earned, records each new one in the save and reports it.
// Every achieved one is reported again at the start and at every sign-in, so one earned
// while the account could not be reached arrives later.
class AchievementManager : public SingletonComponent<AchievementManager> {
 public:
  AchievementManager();
  ~AchievementManager() override;

  std::unique_ptr<ImplementationBase> implementation;
  std::map<AchievementType, bool> achieved;

  virtual int32_t AchievedCount() const;
  virtual int32_t Total() const { return static_cast<int32_t>(AchievementType::Size); }

  void OnBegin() override;
  void OnTeardown() override;

  void ReportAllAchieved();
  void CheckBooleanAchievement(AchievementType type);

  void SkipOver() { CheckBooleanAchievement(AchievementType::SkipOver); }
  void Combo6() { CheckBooleanAchievement(AchievementType::Combo6); }
  void Combo12() { CheckBooleanAchievement(AchievementType::Combo12); }
  void Combo24() { CheckBooleanAchievement(AchievementType::Combo24); }
  void Combo60() { CheckBooleanAchievement(AchievementType::Combo60); }
  void Combo120() { CheckBooleanAchievement(AchievementType::Combo120); }
  void Combo360() { CheckBooleanAchievement(AchievementType::Combo360); }
  void WinGame() { CheckBooleanAchievement(AchievementType::WinGame); }
  void AllSelfies() { CheckBooleanAchievement(AchievementType::AllSelfies); }
  void FirstSelfie() { CheckBooleanAchievement(AchievementType::FirstSelfie); }
  void BounceAndLand() { CheckBooleanAchievement(AchievementType::BounceLand); }
  // The combo's achievement when it is one of 6, 12, 24, 60, 120, 360.
  void Combo(int32_t combo);

  void ShowAchievementUI(std::function<void()> callback);
  void ReportSucceded(const std::string& id);
  void PlatformAchieved(const std::vector<std::string>& ids);

 private:
  int signInSubscription_ = -1;
};

}  // namespace Achievements

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/SingletonComponent.h"
#include "platform/scene/Fields.h"
#include "platform/services/Firebase.h"

// Starts Firebase once the first consent pass has ended, installs the remote-configuration
// defaults, fetches and activates the remote values and answers typed reads of them. While
// enabled it forwards every line logged on the main thread to the crash log, as long as the
// player allows crash reports.
class FirebaseInit : public SingletonComponent<FirebaseInit> {
 public:
  using Dictionary = std::map<std::string, quor::firebase::remote_config::DefaultValue>;

  // True once the defaults are installed (fetched values may come later); never false again.
  bool ReadyToUse = false;
  // Fetches afresh on every start instead of keeping fetched values 12 hours.
  bool isDebugBuild = false;
  bool remoteConfigFetchAndActive = false;

  void Fields(quor::FieldVisitor& f) override { f("isDebugBuild", isDebugBuild); }
  void OnEnable() override;
  void OnDisable() override;

  void Init();

  // Each read is an error before ReadyToUse.
  bool GetBoolValue(const std::string& key) const;
  int64_t GetLongValue(const std::string& key) const;
  double GetDoubleValue(const std::string& key) const;
  bool HasKey(const std::string& key) const;

  // Where the start is, for the log of whoever stops waiting for it.
  const std::string& Stage() const { return stage_; }

  const std::optional<Dictionary>& Defaults() const { return defaults_; }
  void SetDefaults(Dictionary defaults) { defaults_ = std::move(defaults); }

 private:
  quor::firebase::remote_config::ConfigValue Read(const std::string& key) const;
  void InstallDefaults();
  void Fetch();
  void Forward(quor::LogLevel level, std::string_view text);

  std::optional<Dictionary> defaults_;
  std::string stage_ = "not started";
  // The service refused the defaults: reads fall back on our own.
  bool defaultsMissing_ = false;
  int logSink_ = 0;
};

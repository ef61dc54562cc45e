// The string tables of the languages the game is shown in, and the scene component that owns them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {

struct LanguageRecord {
  std::string code;
  std::string name;  // the language's own name for itself
};

// One flat key -> text table per language ("Localisation/<code>"), and the list of languages
// ("Localisation/languages"). Broken content is logged and refused; nothing here throws.
class StringTables {
 public:
  using Listener = std::function<void(StringTables&)>;

  StringTables(Resources& resources, RenderBackend& render);

  // Reads the list of languages. A missing or broken list leaves the previous one in place.
  bool LoadLanguages();
  int LanguageCount() const { return int(languages_.size()); }
  const std::vector<LanguageRecord>& Languages() const { return languages_; }

  // Loads the table of `code`. Only when it parses does the language change: the text face follows
  // it, and every listener is called before this returns. Otherwise the current table stays and no
  // listener hears of it.
  bool ChangeLanguage(const std::string& code);
  // "" until a table has loaded.
  const std::string& CurrentLanguage() const { return current_; }

  // The text of key in the current table; a missing key gives the key itself (warned once per key
  // and table, so a screen that redraws every frame does not flood the log).
  std::string Get(const std::string& key);
  bool Has(const std::string& key) const { return table_.count(key) > 0; }

  // Listeners are told of every change; the id removes one again.
  int AddChangeListener(Listener listener);
  void RemoveChangeListener(int id);

 private:
  bool HasListener(int id) const;

  Resources& resources_;
  RenderBackend& render_;
  std::vector<LanguageRecord> languages_;
  std::string current_;
  std::map<std::string, std::string> table_;
  std::set<std::string> warned_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
};

// The scene's string-table service: one lives in the scene and is found through InstanceAwake.
// A copy (a cloned template) starts with tables of its own.
class LocalisationService : public ComponentOf<LocalisationService> {
 public:
  LocalisationService() = default;
  LocalisationService(const LocalisationService& other) : ComponentOf(other) {}
  LocalisationService& operator=(const LocalisationService&) = delete;

  // Made on first use, over the engine's resources and render backend.
  StringTables& tables();

  void Awake() override;

  // The registered service, or else the first one in the loaded scenes (which becomes it). None
  // when the scenes hold none.
  static LocalisationService* InstanceAwake(const Engine& engine);
  // The registered service without a search (none when it is gone).
  static LocalisationService* Current() { return instance_.get(); }
  static void ResetInstance() { instance_.Reset(); }

 private:
  std::unique_ptr<StringTables> tables_;
  static inline Handle<LocalisationService> instance_;
};

}  // namespace engine

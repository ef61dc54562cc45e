// A label that shows one catalogue text, refreshed whenever it is shown (so a language change
// reaches it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/services/ActionEventDispatcher.h"

namespace layout {

class Localised : public engine::ComponentOf<Localised> {
 public:
  explicit Localised(const std::string* source = nullptr) : source_(source) {}
  void OnEnable() override;
  void Start() override { OnEnable(); }

 private:
  const std::string* source_;  // one of the catalogue's class-wide strings
};

// Runs `refresh` when its scene starts and each time the catalogue is read again (a language
// picked), for as long as its object lives: it joins the scene's "refresh_language" event when it
// starts and leaves it when it goes. For what is not rebuilt when shown (the advert banner, which
// outlives the scenes).
class OnLanguageChange : public engine::ComponentOf<OnLanguageChange> {
 public:
  explicit OnLanguageChange(std::function<void()> refresh = {}) : refresh_(std::move(refresh)) {}
  void Start() override;
  void OnDestroy() override;

 private:
  std::function<void()> refresh_;
  ActionCallback joined_;
};

// Plays one trigger of the object's animator each time the object is shown (a star popping in, a
// card rising).
class PlayOnShow : public engine::ComponentOf<PlayOnShow> {
 public:
  explicit PlayOnShow(std::string trigger = "") : trigger_(std::move(trigger)) {}
  void OnEnable() override;

 private:
  std::string trigger_;
};

// Each time its object is shown, shows `ifTrue` when `test` holds and `ifFalse` when not (the
// next-level button, or the line that says every level is solved).
class ShowOneOf : public engine::ComponentOf<ShowOneOf> {
 public:
  std::function<bool()> test;
  engine::Handle<engine::Object> ifTrue;
  engine::Handle<engine::Object> ifFalse;

  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(ifTrue);
    map.Remap(ifFalse);
  }
};

// Each time its object is shown: while the test holds, the note takes its text and stands in the
// place of the others, which are hidden; otherwise the note is hidden and the others left as they
// are. (A board from a code has no next level: its result card says what it paid instead.)
class NoteInPlace : public engine::ComponentOf<NoteInPlace> {
 public:
  std::function<bool()> test;
  std::function<std::string()> text;
  engine::Handle<engine::Object> note;  // carries a Label
  std::vector<engine::Handle<engine::Object>> others;

  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(note);
    for (auto& o : others) map.Remap(o);
  }
};

}  // namespace layout

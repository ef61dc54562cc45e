// What the local advert service puts on screen: the banner strip at the bottom and the full-screen
// house-advert card with its countdown and close button. The layout builds it; the service drives
// it.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class LocalAdverts;

class AdvertOverlay : public engine::ComponentOf<AdvertOverlay> {
 public:
  engine::Handle<engine::Object> banner;
  engine::Handle<engine::Label> bannerText;
  engine::Handle<engine::Object> screen;  // the full-screen advert
  engine::Handle<engine::Image> art;
  engine::Handle<engine::Label> tag;
  engine::Handle<engine::Label> title;
  engine::Handle<engine::Label> body;
  engine::Handle<engine::Label> countdown;
  engine::Handle<engine::Label> status;  // what a rewarded video pays, and when
  engine::Handle<engine::Button> close;

  // The service that owns what is shown; none once it is gone.
  LocalAdverts* service = nullptr;

  void ShowBanner(bool shown);
  // Copies the catalogue's banner text into the banner (a language chosen while it shows).
  void RefreshLanguage();
  // Opens the card of a house advert ("Patterns", "LightOut").
  void OpenCard(const std::string& card, bool rewarded);
  // Seconds left; earned once a rewarded video has run to its end.
  void ShowCountdown(int seconds, bool rewarded, bool earned);
  void CloseCard();
};

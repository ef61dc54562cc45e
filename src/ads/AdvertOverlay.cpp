// The banner strip and the house-advert card.
#include "src/ads/AdvertOverlay.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "src/ads/LocalAdverts.h"
#include "src/localisation/ApplicationLanguage.h"

namespace {

// A label the layout does not have is passed over, so a card may leave out parts.
void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->text = text;
}

// The text with every "{0}" replaced by the value.
std::string WithValue(std::string text, const std::string& value) {
  // The search goes on after the inserted value, so a value holding "{0}" cannot loop forever.
  // With "Reward in {0} s" and "12", the three characters at 10 are replaced and the search
  // resumes at 12.
  for (size_t at = 0; (at = text.find("{0}", at)) != std::string::npos; at += value.size())
    text.replace(at, 3, value);
  return text;
}

}  // namespace

void AdvertOverlay::ShowBanner(bool shown) {
  if (engine::Object* b = banner.get()) b->SetActive(shown);
  RefreshLanguage();
}

void AdvertOverlay::RefreshLanguage() {
  SetText(bannerText, ApplicationLanguage::Text_label_houseBanner);
}

// Any card name but "LightOut" gets the patterns texts, while the picture follows the name itself.
// The screen is switched on last, once its contents are set.
void AdvertOverlay::OpenCard(const std::string& card, bool rewarded) {
  using AL = ApplicationLanguage;
  if (engine::Image* a = art.get())
    a->picture = engine().resources().LoadPicture("Sprites/Adverts/" + card);
  bool lightOut = card == "LightOut";
  SetText(tag, AL::Text_label_advert);
  SetText(title, lightOut ? AL::Text_label_houseLightOutTitle : AL::Text_label_housePatternsTitle);
  SetText(body, lightOut ? AL::Text_label_houseLightOutBody : AL::Text_label_housePatternsBody);
  if (engine::Label* s = status.get()) s->object().SetActive(rewarded);
  if (engine::Object* sc = screen.get()) sc->SetActive(true);
}

// The number disappears at 0. The status line is written for rewarded cards alone, since OpenCard
// hides it on the others.
void AdvertOverlay::ShowCountdown(int seconds, bool rewarded, bool earned) {
  if (engine::Label* c = countdown.get()) {
    c->object().SetActive(seconds > 0);
    c->text = std::to_string(seconds);
  }
  if (!rewarded) return;
  SetText(status,
          earned ? ApplicationLanguage::Text_label_rewardEarned
                 : WithValue(ApplicationLanguage::Text_label_rewardIn, std::to_string(seconds)));
}

// Only hides the card; the next OpenCard sets its texts and picture again.
void AdvertOverlay::CloseCard() {
  if (engine::Object* sc = screen.get()) sc->SetActive(false);
}

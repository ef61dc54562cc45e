// Service objects of a scene.
#include "src/layout/Services.h"

#include "src/layout/KeyRing.h"
#include "src/layout/Localised.h"
#include "src/layout/Toast.h"

#include "engine/services/StringTables.h"
#include "src/ads/AdManager.h"
#include "src/ads/AdvertOverlay.h"
#include "src/board/SharedBoard.h"
#include "src/board/Timer.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/services/ActionEventDispatcher.h"
#include "src/services/ApplicationManager.h"
#include "src/services/LocalNotification.h"
#include "src/services/SoundManager.h"

namespace layout {

// The notification texts are hooked up before the manager is added, so they are in place by the
// time it runs. Each scene sets the same two functions again, which changes nothing.
void BuildApplicationManager(engine::Scene& scene) {
  LocalNotification::titles = &ApplicationLanguage::GetRandomTitleNotification;
  LocalNotification::descriptions = &ApplicationLanguage::GetRandomDescriptionNotification;
  auto& manager = scene.CreateRoot("ApplicationManager").Add<ApplicationManager>();
  manager._IsPersistent = true;
}

void BuildServices(engine::Scene& scene, bool withCatalogue, bool withAdverts) {
  engine::Object& services = scene.CreateRoot("Services");
  services.CreateChild("StringTables").Add<engine::LocalisationService>();
  services.CreateChild("Events").Add<ActionEventDispatcher>();
  // The advert banner outlives the scenes and their dispatchers: each scene tells it of a new
  // language.
  engine::Engine& engine = scene.engine();
  services.Add<OnLanguageChange>([&engine] {
    if (AdvertOverlay* overlay = engine.FindComponent<AdvertOverlay>()) overlay->RefreshLanguage();
  });
  if (withCatalogue) services.CreateChild("Language").Add<ApplicationLanguage>();
  SoundManager::Build(scene.CreateRoot("Sound"), /*persistent=*/true);
  scene.CreateRoot("Timer").Add<Timer>();
  BuildApplicationManager(scene);
  // A board another copy of the game left for this one (the game's scenes; the editor takes none).
  if (withAdverts) services.Add<BoardDrop>();
  BuildToast(scene);
  BuildKeyFocus(scene);
  if (withAdverts) scene.CreateRoot("Adverts").Add<AdManager>()._IsPersistent = true;
}

}  // namespace layout

// Service objects of a scene.
#include "Services.h"

#include "Toast.h"

#include "ads/AdManager.h"
#include "board/Timer.h"
#include "engine/services/StringTables.h"
#include "localisation/ApplicationLanguage.h"
#include "services/ActionEventDispatcher.h"
#include "services/ApplicationManager.h"
#include "services/LocalNotification.h"
#include "services/SoundManager.h"

namespace layout {

void BuildApplicationManager(engine::Scene& scene) {
  LocalNotification::titles = &ApplicationLanguage::GetRandomTitleNotification;
  LocalNotification::descriptions = &ApplicationLanguage::GetRandomDescriptionNotification;
  auto& manager = scene.CreateRoot("ApplicationManager").Add<ApplicationManager>();
  manager._IsPersistent = true;
}

void BuildServices(engine::Scene& scene, bool withCatalogue) {
  engine::Object& services = scene.CreateRoot("Services");
  services.CreateChild("StringTables").Add<engine::LocalisationService>();
  services.CreateChild("Events").Add<ActionEventDispatcher>();
  if (withCatalogue) services.CreateChild("Language").Add<ApplicationLanguage>();
  SoundManager::Build(scene.CreateRoot("Sound"), /*persistent=*/true);
  scene.CreateRoot("Timer").Add<Timer>();
  BuildApplicationManager(scene);
  BuildToast(scene);
  scene.CreateRoot("Adverts").Add<AdManager>()._IsPersistent = true;
}

}  // namespace layout

// Service objects of a scene.
#include "Services.h"

#include "Toast.h"

#include "ads/AdManager.h"
#include "board/Timer.h"
#include "engine/services/StringTables.h"
#include "localisation/ApplicationLanguage.h"
#include "services/ActionEventDispatcher.h"
#include "services/SoundManager.h"

namespace layout {

void BuildServices(engine::Scene& scene, bool withCatalogue) {
  engine::Object& services = scene.CreateRoot("Services");
  services.CreateChild("StringTables").Add<engine::LocalisationService>();
  services.CreateChild("Events").Add<ActionEventDispatcher>();
  if (withCatalogue) services.CreateChild("Language").Add<ApplicationLanguage>();
  SoundManager::Build(scene.CreateRoot("Sound"), /*persistent=*/true);
  scene.CreateRoot("Timer").Add<Timer>();
  BuildToast(scene);
  scene.CreateRoot("Adverts").Add<AdManager>()._IsPersistent = true;
}

}  // namespace layout

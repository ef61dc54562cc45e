// Direct look-ups in the scene's string-table service.
#include "src/localisation/StringExtensions.h"

#include "engine/log/Log.h"
#include "engine/services/StringTables.h"
#include "src/localisation/ApplicationLanguage.h"

namespace StringExtensions {

// The service held by the ApplicationLanguage instance is asked first, and the engine's current
// service stands in when there is no instance or it holds none. With neither, a warning is logged
// and the key comes back.
std::string Localize(const std::string& key) {
  engine::LocalisationService* service = nullptr;
  if (ApplicationLanguage* catalogue = ApplicationLanguage::Instance.get()) {
    service = catalogue->share_instance.get();
  }
  if (!service) service = engine::LocalisationService::Current();
  if (!service) {
    engine::Log::Warning("StringExtensions: no string-table service for \"" + key + "\"");
    return key;
  }
  return service->tables().Get(key);
}

}  // namespace StringExtensions

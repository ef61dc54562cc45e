// String tables from JSON resources: parsed without exceptions, refused whole when their shape is
// wrong.
#include "engine/services/StringTables.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Loads the language list and one key-to-text table at a time, and looks texts up in the current
// table. Both loaders go through ParseResource and build their result in a local container, which
// replaces the member only once the document's overall shape has been accepted; single bad entries
// are skipped. ChangeLanguage then tells the renderer and the listeners, in that order.
// LocalisationService creates the tables on first use and keeps one registered instance for the
// scene.
const char* const kLanguagesPath = "Localisation/languages";

// The longest text a table may hold: far beyond any screen's text, short enough that laying a
// damaged one out cannot stall a frame.
constexpr size_t kMaxTextBytes = 2000;

// A code becomes part of a resource path: letters, digits, '-' and '_' only.
bool IsSafeCode(const std::string& code) {
  // Since '/' and '.' are refused below, the path ChangeLanguage builds from a code names an entry
  // directly under Localisation/.
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// None stands for a missing resource as well as for text that does not parse; callers treat both
// as a failed load and keep what they have.
std::optional<json> ParseResource(Resources& resources, const std::string& path,
                                  const std::string& what) {
  std::optional<std::string> text = resources.LoadText(path);
  if (!text) {
    Log::Error("StringTables: " + what + " \"" + path + "\" is missing");
    return std::nullopt;
  }
  return ParseJsonAsset(*text, "StringTables: " + what + " \"" + path + "\"");
}

// Cuts a text longer than kMaxTextBytes on a character boundary.
std::string Capped(std::string text, const std::string& key, const std::string& path) {
  if (text.size() <= kMaxTextBytes) return text;
  // text[end] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx)
  // the cut would split a character, so it moves back: if a three-byte character starts at 1999,
  // byte 2000 is a continuation and the text is cut to 1999 bytes.
  size_t end = kMaxTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  Log::Warning("StringTables: " + ShortText(key) + " in \"" + path + "\" is " +
               std::to_string(text.size()) + " bytes long; it is cut to " + std::to_string(end));
  text.resize(end);
  return text;
}

}  // namespace

StringTables::StringTables(Resources& resources, RenderBackend& render)
    : resources_(resources), render_(render) {}

bool StringTables::LoadLanguages() {
  std::optional<json> parsed = ParseResource(resources_, kLanguagesPath, "language list");
  if (!parsed) return false;
  // The order matters: operator[] would throw on an array or a number, and would insert a null for
  // an absent key.
  if (!parsed->is_object() || !parsed->contains("languages") ||
      !(*parsed)["languages"].is_array()) {
    Log::Error(std::string("StringTables: language list \"") + kLanguagesPath +
               "\" has no \"languages\" array; the list is unchanged");
    return false;
  }
  std::vector<LanguageRecord> list;
  for (const json& entry : (*parsed)["languages"]) {
    JsonRecord record(entry);
    std::string c = record.Text("code");
    std::string name = record.Text("name");
    if (!record.ok() || !IsSafeCode(c)) {
      Log::Warning("StringTables: a language entry without a usable code and name is skipped: " +
                   ShortJson(entry));
      continue;
    }
    bool duplicate = false;
    // Compared with the entries accepted so far, so a skipped entry does not block a later good
    // one with the same code.
    for (const LanguageRecord& r : list) duplicate = duplicate || r.code == c;
    if (duplicate) {
      Log::Warning("StringTables: language \"" + c + "\" is listed twice; the first entry is kept");
      continue;
    }
    list.push_back({c, Capped(std::move(name), "name", kLanguagesPath)});
  }
  // Reached even when every entry was skipped or the array was empty; the list is then empty and
  // the load still counts as a success.
  languages_ = std::move(list);
  return true;
}

bool StringTables::ChangeLanguage(const std::string& code) {
  if (!IsSafeCode(code)) {
    Log::Error("StringTables: " + ShortText(code) +
               " is not a language code; the language is unchanged");
    return false;
  }
  std::string path = "Localisation/" + code;
  std::optional<json> parsed = ParseResource(resources_, path, "string table");
  if (!parsed) {
    Log::Error("StringTables: cannot switch to \"" + code + "\"; the language is unchanged");
    return false;
  }
  if (!parsed->is_object()) {
    Log::Error("StringTables: string table \"" + path +
               "\" is not a key-to-text object; the language is unchanged");
    return false;
  }
  std::map<std::string, std::string> table;
  for (const auto& [key, value] : parsed->items()) {
    // One value of the wrong type costs only its own key; Get then returns that key as its text.
    if (!value.is_string()) {
      Log::Warning("StringTables: " + ShortText(key) + " in \"" + path +
                   "\" is not a text; it is skipped");
      continue;
    }
    table[key] = Capped(value.get<std::string>(), key, path);
  }
  // All the state is switched before any listener runs, so a listener that calls Get or
  // CurrentLanguage already sees the new language. Clearing warned_ lets a key missing from this
  // table be reported afresh.
  table_ = std::move(table);
  current_ = code;
  warned_.clear();
  render_.SetTextLanguage(code);
  // A listener may add or remove listeners while it runs: those added now wait for the next
  // change, and one removed now is not called.
  std::vector<std::pair<int, Listener>> listeners = listeners_;
  // The loop runs over a copy because adding a listener may reallocate listeners_ in the middle of
  // it. HasListener asks the live list, and the test of the listener itself avoids calling an
  // empty std::function, which would throw.
  for (auto& [id, listener] : listeners) {
    if (listener && HasListener(id)) listener(*this);
  }
  return true;
}

std::string StringTables::Get(const std::string& key) {
  auto found = table_.find(key);
  if (found != table_.end()) return found->second;
  // insert reports true only the first time a key goes into the set, which limits the log to one
  // warning.
  if (warned_.insert(key).second) {
    Log::Warning("StringTables: no text for \"" + key + "\" in \"" +
                 (current_.empty() ? std::string("(no language loaded)") : current_) + "\"");
  }
  return key;
}

int StringTables::AddChangeListener(Listener listener) {
  // Identifiers count upwards and are not handed out again, so an old one cannot remove a newer
  // listener.
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

bool StringTables::HasListener(int id) const {
  for (const auto& entry : listeners_) {
    if (entry.first == id) return true;
  }
  return false;
}

// An unknown identifier is ignored. The return straight after erase is needed, since erase
// invalidates the iterator the loop would advance.
void StringTables::RemoveChangeListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
  }
}

StringTables& LocalisationService::tables() {
  if (!tables_) {
    tables_ = std::make_unique<StringTables>(engine().resources(), engine().render());
  }
  return *tables_;
}

void LocalisationService::Awake() {
  // The first service to wake is registered; one that wakes later leaves it in place.
  if (!instance_) instance_ = this;
}

LocalisationService* LocalisationService::InstanceAwake(const Engine& engine) {
  if (!instance_) instance_ = engine.FindComponent<LocalisationService>();
  return instance_.get();
}

}  // namespace engine

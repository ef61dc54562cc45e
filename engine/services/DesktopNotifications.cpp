// The desktop schedule over the preference store, kept as one JSON text so that every change is one
// write.
#include "engine/services/DesktopNotifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Keeps the pending notifications in a map by identifier and mirrors the whole map to the store as
// one JSON text whenever it changes. The constructor loads that text and discards what is already
// overdue; Schedule and Cancel then edit the map and save it. Nothing here starts a timer: the
// caller asks SecondsToNextDue how long to wait and then calls ShowDue, which takes the due
// entries out of the map and hands them to Show. Show posts each one and remembers the desktop's
// number in shown_, so that Cancel or a later notification with the same identifier can close it.
constexpr const char* kAsset = "the stored notification schedule";

// The keys and value forms must match what FromJson reads. The three switches are written as 0 or
// 1 because FromJson reads them as integers in that range, and delayMs is left out because dueMs
// replaces it.
json ToJson(const DesktopNotifications::Entry& e) {
  const NotificationRequest& r = e.request;
  return {{"id", r.id},
          {"due", e.dueMs},
          {"title", r.title},
          {"message", r.message},
          {"colour", r.colour},
          {"sound", int(r.sound)},
          {"vibration", int(r.vibration)},
          {"lights", int(r.lights)},
          {"largeIcon", r.largeIcon},
          {"soundName", r.soundName},
          {"channel", r.channel},
          {"actions", r.actions}};
}

// Lenient where FromJson is strict: an absent or non-array value gives an empty list and elements
// that are not strings are passed over, without the record counting as damaged.
std::vector<std::string> Texts(const json& j, const char* key) {
  std::vector<std::string> texts;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return texts;
  for (const json& t : *it) {
    if (t.is_string()) texts.push_back(t.get<std::string>());
  }
  return texts;
}

// None for a record of the wrong shape (logged); the others are kept.
std::optional<DesktopNotifications::Entry> FromJson(const json& j, size_t index) {
  JsonRecord record(j);
  DesktopNotifications::Entry e;
  NotificationRequest& r = e.request;
  // The bounds given to each Int call are those of the type the value is then cast to, so a value
  // within them survives the cast unchanged.
  r.id = int(record.Int("id", INT32_MIN, INT32_MAX));
  e.dueMs = record.Int("due", 0, INT64_MAX);
  r.title = record.Text("title");
  r.message = record.Text("message");
  r.colour = uint32_t(record.Int("colour", 0, UINT32_MAX));
  r.sound = record.Int("sound", 0, 1) != 0;
  r.vibration = record.Int("vibration", 0, 1) != 0;
  r.lights = record.Int("lights", 0, 1) != 0;
  r.largeIcon = record.Text("largeIcon");
  r.soundName = record.Text("soundName");
  r.channel = record.Text("channel");
  r.actions = Texts(j, "actions");
  // Judged once, after all the fields have been read through the record, so one damaged field
  // rejects the whole entry.
  if (!record.ok()) {
    record.LogSkipped(kAsset, index);
    return std::nullopt;
  }
  return e;
}

}  // namespace

DesktopNotifications::DesktopNotifications(PrefStore* store, const DeviceClock& clock,
                                           NotificationPoster* poster, std::string resourceRoot)
    : store_(store), clock_(clock), poster_(poster), resourceRoot_(std::move(resourceRoot)) {
  Load();
  // The game was not running when these fell due: an invitation shown late would be stale.
  int64_t now = NowMs();
  // The sizes before and after tell whether anything was dropped; the store is written again only
  // in that case.
  size_t before = pending_.size();
  std::erase_if(pending_, [now](const auto& item) { return item.second.dueMs <= now; });
  if (pending_.size() != before) {
    Log::Info(fmt::format("[Local-Notification] dropped {} notification(s) whose time has passed",
                          before - pending_.size()));
    Save();
  }
}

void DesktopNotifications::Load() {
  if (!store_ || !store_->HasKey(KeySchedule)) return;
  std::optional<json> all = ParseJsonAsset(store_->GetString(KeySchedule), kAsset);
  // The list points into the parsed document, so `all` has to stay alive for as long as the loop
  // below reads from it.
  const json* list = all ? JsonArrayAt(*all, "pending", kAsset) : nullptr;
  if (!list) {
    Log::Warning("[Local-Notification] the stored schedule is unreadable and is dropped");
    // Deleting the key keeps the same unreadable text from being met again at the next start.
    store_->DeleteKey(KeySchedule);
    return;
  }
  size_t kept = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    if (std::optional<Entry> e = FromJson((*list)[i], i)) {
      // std::move is only a cast here: the entry is emptied by the assignment itself, after its
      // identifier has served as the map key.
      pending_[e->request.id] = std::move(*e);
      ++kept;
    }
  }
  // Damaged records are left out of the store too.
  if (kept != list->size()) Save();
}

void DesktopNotifications::Save() {
  if (!store_) return;
  // An empty schedule is stored as no key at all, which Load takes as nothing pending.
  if (pending_.empty()) {
    store_->DeleteKey(KeySchedule);
    return;
  }
  json list = json::array();
  for (const auto& [id, e] : pending_) list.push_back(ToJson(e));
  store_->SetString(KeySchedule, json{{"pending", list}}.dump());
}

int64_t DesktopNotifications::NowMs() const {
  using namespace std::chrono;
  // Counted in UTC, so a change of the device's zone does not shift the due times already stored.
  return duration_cast<milliseconds>(clock_.Now().utc.time_since_epoch()).count();
}

void DesktopNotifications::Schedule(const NotificationRequest& request) {
  Entry e;
  e.request = request;
  e.request.delayMs = 0;
  // The delay becomes a fixed instant: at 1,000,000 ms a delay of 5,000 is due at 1,005,000. A
  // negative delay counts as zero and is due at the next ShowDue.
  e.dueMs = NowMs() + std::max<int64_t>(request.delayMs, 0);
  pending_[request.id] = std::move(e);
  Save();
}

// An identifier can be in both maps, when it was shown once and then scheduled again, so both are
// checked. The store holds only pending entries and is written only if one was removed.
void DesktopNotifications::Cancel(int id) {
  if (pending_.erase(id)) Save();
  if (auto it = shown_.find(id); it != shown_.end()) {
    if (poster_) poster_->Close(it->second);
    shown_.erase(it);
  }
}

std::optional<double> DesktopNotifications::SecondsToNextDue() const {
  if (pending_.empty()) return std::nullopt;
  // The map is ordered by identifier, not by time, so finding the earliest entry takes a pass over
  // all of them.
  int64_t next = pending_.begin()->second.dueMs;
  for (const auto& [id, e] : pending_) next = std::min(next, e.dueMs);
  // An overdue entry gives 0 rather than a negative wait. Dividing by 1000.0 keeps the fraction:
  // 1500 ms is 1.5 s.
  return std::max<int64_t>(next - NowMs(), 0) / 1000.0;
}

void DesktopNotifications::ShowDue() {
  int64_t now = NowMs();
  std::vector<Entry> due;
  // Copies are taken because the originals are erased before anything is shown. They come out in
  // order of identifier, not of due time.
  for (const auto& [id, e] : pending_) {
    if (e.dueMs <= now) due.push_back(e);
  }
  if (due.empty()) return;
  for (const Entry& e : due) pending_.erase(e.request.id);
  // Saved before the first post, so the store no longer lists an entry by the time it is on
  // screen.
  Save();
  for (const Entry& e : due) Show(e);
}

std::string DesktopNotifications::ResourceFile(const std::string& folder,
                                               const std::string& name) const {
  if (name.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  // The first existing file wins, in this order, whatever the folder. The error_code overloads
  // keep a file system failure from throwing.
  for (const char* ext : {".png", ".wav", ".ogg"}) {
    fs::path p = fs::path(resourceRoot_) / folder / (name + ext);
    if (fs::is_regular_file(p, ec)) return fs::absolute(p, ec).string();
  }
  Log::Warning(fmt::format("[Local-Notification] no resource {}/{}", folder, name));
  return {};
}

void DesktopNotifications::Show(const Entry& e) {
  const NotificationRequest& r = e.request;
  if (!poster_) {
    if (!toldNoPoster_) {
      Log::Warning("[Local-Notification] no desktop notification service: nothing is shown");
      toldNoPoster_ = true;
    }
    return;
  }
  DesktopNotification n;
  n.title = r.title;
  n.message = r.message;
  n.iconFile = ResourceFile("Sprites/Notifications", r.largeIcon);
  // With sound off the file is not looked up, so a missing one is not logged either.
  n.soundFile = r.sound ? ResourceFile("Audio", r.soundName) : std::string();
  n.colour = r.colour;
  n.sound = r.sound;
  n.channel = r.channel;
  // Replacing: a notification shown earlier under the identifier is taken down first.
  if (auto it = shown_.find(r.id); it != shown_.end()) {
    poster_->Close(it->second);
    shown_.erase(it);
  }
  // Only a notification that got a number is remembered for closing. One that could not be posted
  // has already left the schedule and is not tried again.
  if (std::optional<uint32_t> shownId = poster_->Post(n)) {
    shown_[r.id] = *shownId;
    Log::Info(fmt::format("[Local-Notification] shown notification {}", r.id));
  }
}

}  // namespace engine

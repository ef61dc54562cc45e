// The desktop schedule over the preference store, kept as one JSON text so that every change is one
// write.
#include "DesktopNotifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

using nlohmann::json;

json ToJson(const DesktopNotifications::Entry& e) {
  const NotificationRequest& r = e.request;
  return {{"id", r.id},
          {"due", e.dueMs},
          {"title", r.title},
          {"message", r.message},
          {"colour", r.colour},
          {"sound", r.sound},
          {"vibration", r.vibration},
          {"lights", r.lights},
          {"largeIcon", r.largeIcon},
          {"soundName", r.soundName},
          {"channel", r.channel},
          {"actions", r.actions}};
}

// Throws on a record of the wrong shape; the caller drops the schedule.
DesktopNotifications::Entry FromJson(const json& j) {
  DesktopNotifications::Entry e;
  NotificationRequest& r = e.request;
  r.id = j.at("id").get<int>();
  e.dueMs = j.at("due").get<int64_t>();
  r.title = j.at("title").get<std::string>();
  r.message = j.at("message").get<std::string>();
  r.colour = j.value("colour", uint32_t{0});
  r.sound = j.value("sound", true);
  r.vibration = j.value("vibration", true);
  r.lights = j.value("lights", true);
  r.largeIcon = j.value("largeIcon", std::string());
  r.soundName = j.value("soundName", std::string());
  r.channel = j.value("channel", std::string());
  r.actions = j.value("actions", std::vector<std::string>());
  return e;
}

}  // namespace

DesktopNotifications::DesktopNotifications(PrefStore* store, const DeviceClock& clock,
                                           NotificationPoster* poster, std::string resourceRoot)
    : store_(store), clock_(clock), poster_(poster), resourceRoot_(std::move(resourceRoot)) {
  Load();
  // The game was not running when these fell due: an invitation shown late would be stale.
  int64_t now = NowMs();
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
  std::string text = store_->GetString(KeySchedule);
  try {
    json all = json::parse(text);
    for (const json& j : all.at("pending")) {
      Entry e = FromJson(j);
      pending_[e.request.id] = std::move(e);
    }
  } catch (const std::exception& e) {
    Log::Warning(fmt::format(
        "[Local-Notification] the stored schedule is unreadable and is dropped: {}", e.what()));
    pending_.clear();
    store_->DeleteKey(KeySchedule);
  }
}

void DesktopNotifications::Save() {
  if (!store_) return;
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
  return duration_cast<milliseconds>(clock_.Now().utc.time_since_epoch()).count();
}

void DesktopNotifications::Schedule(const NotificationRequest& request) {
  Entry e;
  e.request = request;
  e.request.delayMs = 0;
  e.dueMs = NowMs() + std::max<int64_t>(request.delayMs, 0);
  pending_[request.id] = std::move(e);
  Save();
}

void DesktopNotifications::Cancel(int id) {
  if (pending_.erase(id)) Save();
  if (auto it = shown_.find(id); it != shown_.end()) {
    if (poster_) poster_->Close(it->second);
    shown_.erase(it);
  }
}

std::optional<double> DesktopNotifications::SecondsToNextDue() const {
  if (pending_.empty()) return std::nullopt;
  int64_t next = pending_.begin()->second.dueMs;
  for (const auto& [id, e] : pending_) next = std::min(next, e.dueMs);
  return std::max<int64_t>(next - NowMs(), 0) / 1000.0;
}

void DesktopNotifications::ShowDue() {
  int64_t now = NowMs();
  std::vector<Entry> due;
  for (const auto& [id, e] : pending_) {
    if (e.dueMs <= now) due.push_back(e);
  }
  if (due.empty()) return;
  for (const Entry& e : due) pending_.erase(e.request.id);
  Save();
  for (const Entry& e : due) Show(e);
}

std::string DesktopNotifications::ResourceFile(const std::string& folder,
                                               const std::string& name) const {
  if (name.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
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
  n.soundFile = r.sound ? ResourceFile("Audio", r.soundName) : std::string();
  n.colour = r.colour;
  n.sound = r.sound;
  n.channel = r.channel;
  // Replacing: a notification shown earlier under the identifier is taken down first.
  if (auto it = shown_.find(r.id); it != shown_.end()) {
    poster_->Close(it->second);
    shown_.erase(it);
  }
  if (std::optional<uint32_t> shownId = poster_->Post(n)) {
    shown_[r.id] = *shownId;
    Log::Info(fmt::format("[Local-Notification] shown notification {}", r.id));
  }
}

}  // namespace engine

// Reading a stored best time: every screen that reads or shows one goes through here, so that a
// damaged value counts as no best time everywhere alike.
#pragma once

#include <optional>
#include <string>

// The best time stored under key, or none when there is none worth keeping: absent, written as
// another kind, or not a real time (leveltexts::IsRealTime). A damaged value is logged.
std::optional<float> StoredBestTime(const std::string& key);

// Looking a text key up directly in the current string table, from anywhere.
#pragma once

#include <string>

namespace StringExtensions {

// The key's text in the loaded language; the key itself when there is no text or no service.
std::string Localize(const std::string& key);

}  // namespace StringExtensions

// Scenes with the catalogue over the shipped tables or over a scratch copy with some files
// replaced.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/services/ServiceFixture.h"

struct LocalisationFixture : ServiceFixture {
  ApplicationLanguage* catalogue = nullptr;

  static std::string ShippedDir() { return std::string(QUILTRA_RESOURCES) + "/Localisation/"; }

  // The shipped table of a language, parsed.
  static nlohmann::ordered_json Shipped(const std::string& code) {
    std::ifstream in(ShippedDir() + code + ".json");
    return nlohmann::ordered_json::parse(in);
  }

  // A resource folder holding the shipped tables, with `files` (name -> content) put over them
  // ("" as content removes the file).
  std::string ResourcesWith(const std::map<std::string, std::string>& files) {
    std::filesystem::path dir =
        folder.Path() / ("res" + std::to_string(copies_++)) / "Localisation";
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(ShippedDir())) {
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
    for (const auto& [name, content] : files) {
      if (content.empty()) {
        std::filesystem::remove(dir / name);
      } else {
        testsupport::WriteBytes((dir / name).string(), content);
      }
    }
    return dir.parent_path().string();
  }

  // English with some keys changed or removed (null removes).
  static std::string EnglishWith(const nlohmann::ordered_json& changes) {
    nlohmann::ordered_json table = Shipped("en");
    for (const auto& [key, value] : changes.items()) {
      if (value.is_null()) {
        table.erase(key);
      } else {
        table[key] = value;
      }
    }
    return table.dump();
  }

  // Loads "Main" with the services; `tune` runs on the catalogue before its creation step.
  void LoadMain(std::function<void(ApplicationLanguage&)> tune = {}, bool withDispatcher = true) {
    Load("Main", [&](engine::Scene& s) {
      catalogue = &BuildServices(s, withDispatcher);
      if (tune) tune(*catalogue);
    });
  }

  engine::StringTables& tables() { return catalogue->share_instance->tables(); }

 private:
  int copies_ = 0;
};

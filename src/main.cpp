// Quiltra's entry point: the command line, the data folder, the backend, the scenes, then the loop
// or a script.
#include <CLI/CLI.hpp>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>

#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#ifndef __EMSCRIPTEN__
#include "engine/dbus/DbusNotifications.h"
#endif
#include "engine/headless/ScriptRunner.h"
#include "engine/log/Log.h"
#include "engine/sdl/DeferredAudio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlLoop.h"
#include "engine/sdl/SdlRender.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/StopSignals.h"
#include "engine/sdl/firstframe/FirstFrame.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/DeviceClock.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/ProfileLock.h"
#include "engine/ui/Toast.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/Browser.h"
#include "engine/web/BrowserNotifications.h"
#include "engine/web/StartLink.h"
#endif
#include "src/ads/LocalAdverts.h"
#include "src/board/SharedBoard.h"
#include "src/board/levelfile/LevelCode.h"
#include "src/board/levelfile/ReadLevelCommand.h"
#include "src/layout/Adverts.h"
#include "src/layout/Scenes.h"
#include "src/layout/Solve.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/services/LocalNotification.h"
#include "src/services/SceneNames.h"
#include "src/tools/CaptureTargets.h"
#include "src/tools/SolveCommand.h"

namespace fs = std::filesystem;

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
  return engine::kBrowserDataDir;  // kept in the browser's IndexedDB by the page
#endif
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/quiltra";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/quiltra";
  return ".quiltra";
}

// Exit codes, as --help and the manual page list them.
enum ExitCode : int {
  kExitDone = 0,
  kExitFailed = 1,       // a script's expectation, a level file, no window
  kExitUsage = 2,        // a wrong option or value, an unreadable script
  kExitNoContent = 3,    // no content folder, or one without what the first screen needs
  kExitProfileBusy = 4,  // another copy is using the data folder
};

constexpr const char* kHelpFooter = R"(Exit codes:
  0      done: the window was closed, a script's expectations held, the level was read
  1      a script's expectation failed, a level file was refused, or no window could be opened
  2      a wrong option or value, a script that cannot be read, or a level file --solve refuses
  3      the content folder is missing or lacks what the first screen needs
  4      another copy of the game is using the data folder
  128+N  stopped by signal N (2: interrupt, 15: terminate)

Environment:
  QUILTRA_RESOURCES    the content folder, over the installed one
  XDG_DATA_HOME        the default data folder is $XDG_DATA_HOME/quiltra (~/.local/share/quiltra)
  QUILTRA_RENDERER     "accelerated" draws with the graphics card instead of the software renderer
  QUILTRA_FIRST_FRAME  "off": no start-up shortcuts for the first frame (to bisect a drawing fault))";

// The log's one line as a message box's sentences, one a line: the box is as wide as its longest.
std::string BoxText(const std::string& line) {
  std::string text;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find("; ", start);
    std::string sentence = line.substr(start, end == std::string::npos ? end : end - start);
    if (!sentence.empty())
      sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    text += (text.empty() ? "" : "\n") + sentence + ".";
    start = end == std::string::npos ? line.size() : end + 2;
  }
  return text;
}

// A reason the game cannot start, told on standard error and, in a window, in a message box.
int Refuse(int code, const std::string& text, bool window) {
  engine::Log::Error(text);
#ifndef __EMSCRIPTEN__
  if (window) engine::ShowMessageBox("Quiltra", BoxText(text), code != kExitProfileBusy);
#else
  (void)window;
#endif
  return code;
}

#ifndef __EMSCRIPTEN__
// The desktop's notifications name the game by its desktop entry and its installed icon; a game run
// from its build tree has no installed icon and names the content's icon file.
engine::NotificationSender Sender(const engine::ContentFolder& content) {
  engine::NotificationSender sender{"Quiltra", QUILTRA_APP_ID, QUILTRA_APP_ID};
  if (content.from != engine::ContentFolder::From::Installed) {
    std::error_code ec;
    sender.appIcon = fs::absolute(content.folder + "/Icons/quiltra-128.png", ec).string();
  }
  return sender;
}
#endif

// The content folder, checked for what the first screen needs.
int CheckContent(const engine::ContentFolder& content, bool window) {
  std::vector<std::string> needed = layout::FirstScreenContent();
#ifndef __EMSCRIPTEN__
  engine::PackedPictures packed = engine::FirstScreenPictures();
  for (size_t i = 0; i < packed.count; ++i) needed.emplace_back(packed.pictures[i].name);
#endif
  std::vector<std::string> missing = engine::MissingContent(content.folder, needed);
  if (missing.empty()) return kExitDone;
  std::string text = "the game's content folder " + content.folder + " (" + content.Why() + ") ";
  if (missing.front() == content.folder) {
    text += "is missing";
  } else {
    text += "lacks " + missing.front();
    if (missing.size() > 1) text += " and " + std::to_string(missing.size() - 1) + " more files";
  }
  text += "; reinstall the game or point QUILTRA_RESOURCES at a complete content folder";
  return Refuse(kExitNoContent, text, window);
}

// Starts from an empty data folder (tests): the store and its journal files, and the log.
void EmptyDataDir(const std::string& dir) {
  std::error_code ec;
  for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "quiltra.log"})
    fs::remove(fs::path(dir) / name, ec);
}

}  // namespace

int main(int argc, char** argv) {
  engine::StopSignals stopSignals;
  CLI::App app{"Quiltra: a patchwork tile puzzle game"};
  std::string dataDir = DefaultDataDir();
  std::string script;
  std::string readLevel;
  uint32_t seed = std::random_device{}();
  bool headless = false;
  bool fresh = false;
  bool editor = false;
  std::string resources;
  std::string captureTargets;
  std::string levelCode;
  std::string playCode;
  app.add_option("--data-dir", dataDir, "folder of the preference store and the log")
      ->type_name("DIR");
  app.add_option("--seed", seed, "seed of the random source")->type_name("N");
  app.add_flag("--headless", headless, "no window: run a script at a fixed 60 frames per second");
  app.add_option("--script", script,
                 "a script to play: with --headless at a fixed 60 frames a second, else in the "
                 "window in real time")
      ->type_name("FILE");
  app.add_flag("--fresh", fresh, "with --script: start from an empty data folder (tests)");
  app.add_option("--read-level", readLevel, "read one level file, print it and exit")
      ->type_name("FILE");
  app.add_flag("--editor", editor, "open the level editor instead of the game");
  app.add_option("--resources", resources, "the content folder to play from, or to edit")
      ->type_name("DIR");
  app.add_option("--capture-targets", captureTargets,
                 "draw the target picture of every pattern level into DIR/PatternFlip and exit")
      ->type_name("DIR");
  app.add_option("--level-code", levelCode, "print the board code of one level file and exit")
      ->type_name("FILE");
  std::string solve;
  std::string solveStates;
  std::string solveGoal = "1";
  CLI::Option* solveOption =
      app.add_option("--solve", solve,
                     "print the presses that bring every tile of one level file to one state, "
                     "and exit")
          ->type_name("FILE");
  // Alone they would start the game as if they had not been given.
  app.add_option("--states", solveStates, "with --solve: how many states a tile cycles through")
      ->type_name("N")
      ->needs(solveOption);
  app.add_option("--goal", solveGoal, "with --solve: the state every tile should reach (1)")
      ->type_name("N")
      ->needs(solveOption);
  app.add_option("--play", playCode, "open the game on the board of a code (or a quiltra: link)")
      ->type_name("CODE");
  // The desktop opens quiltra:CODE links with the link as the only argument.
  std::string link;
  app.add_option("link", link, "a quiltra:CODE link: the same as --play")->type_name("LINK");
  app.set_version_flag("--version", std::string("quiltra ") + QUILTRA_VERSION,
                       "print the version and exit");
  app.footer(kHelpFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::cerr << "quiltra: " << e.what() << " (quiltra --help lists the options)\n";
    return kExitUsage;
  }

  if (!readLevel.empty()) return RunReadLevelCommand(readLevel, std::cout, std::cerr);
  if (!solve.empty()) return RunSolveCommand(solve, solveStates, solveGoal, std::cout, std::cerr);
  if (!levelCode.empty()) return RunLevelCodeCommand(levelCode, std::cout, std::cerr);
  // The main menu opens it, or says why it cannot.
  if (playCode.empty() && !link.empty()) {
    if (link.rfind("quiltra:", 0) != 0) {
      std::cerr << "a lone argument must be a quiltra: link (quiltra:CODE)\n";
      return kExitUsage;
    }
    playCode = link;
  }
#ifdef __EMSCRIPTEN__
  // A page opened from a shared board's link: ...#play=CODE.
  if (playCode.empty()) {
    if (std::string hash = engine::BrowserStartHash(); hash.rfind("#play=", 0) == 0)
      playCode = hash;
  }
#endif
  Session::current.pendingCode = playCode;
  if (dataDir.empty()) {
    // An empty name would put the store and the log at the filesystem root.
    std::cerr << "--data-dir needs a folder name; it may not be empty\n";
    return kExitUsage;
  }
  if (std::error_code ec; !script.empty() && fs::is_directory(script, ec)) {
    std::cerr << "--script " << script << " is a folder; it needs a script file\n";
    return kExitUsage;
  }
  if (headless && script.empty()) {
    std::cerr << "--headless needs --script FILE\n";
    return kExitUsage;
  }
  if (!captureTargets.empty()) headless = true;
  if (fresh && script.empty() && captureTargets.empty()) {
    // A player's own progress is never wiped by a stray flag: only a scripted run starts empty.
    std::cerr << "--fresh empties the data folder and is for scripted runs only: use it with "
                 "--headless --script FILE\n";
    return kExitUsage;
  }

#ifdef __EMSCRIPTEN__
  const engine::ContentFolder content{QUILTRA_RESOURCES};
#else
  // Taken before anything in the data folder is touched; held until the process ends.
  engine::ProfileLock profile = engine::ProfileLock::Take(dataDir);
  if (profile.state() == engine::ProfileLock::State::Taken) {
    std::string by = profile.holder() ? " (process " + std::to_string(profile.holder()) + ")" : "";
    // A link the desktop opened while the game runs: the running copy opens its board.
    if (!playCode.empty() && DropBoardCode(dataDir, playCode)) {
      engine::Log::Info("Quiltra is already running on the data folder " + dataDir + by +
                        ": the board is handed to it");
      return kExitProfileBusy;
    }
    return Refuse(kExitProfileBusy,
                  "Quiltra is already running on the data folder " + dataDir + by +
                      "; this copy leaves it alone and stops",
                  !headless);
  }
  Session::current.dataDir = dataDir;
  // A board handed over while no copy came back to the foreground opens now.
  if (Session::current.pendingCode.empty())
    Session::current.pendingCode = TakeDroppedBoardCode(dataDir);
  if (profile.state() == engine::ProfileLock::State::Unlocked) {
    engine::Log::Warning("the data folder " + dataDir + " could not be locked (" + profile.why() +
                         "): another copy started on it would not be stopped");
  }
  const engine::ContentFolder content = engine::ChooseContentFolder(
      resources, std::getenv("QUILTRA_RESOURCES"), engine::ProgramFile(argv[0]), QUILTRA_RESOURCES,
      QUILTRA_BUILD_DIR);
#endif
  if (int refused = CheckContent(content, !headless)) return refused;
  if (fresh) EmptyDataDir(dataDir);
  engine::Log::OpenFile(dataDir);
  engine::Log::Info("content from " + content.folder + " (" + content.Why() + ")");
  const std::string& resourceRoot = content.folder;
  engine::SdlRenderOptions options;
  options.headless = headless;
  options.startedAt = kProcessStart;
  // The bars beside the game's frame (a window or screen of another shape) go on with its linen.
  options.letterboxTile = resourceRoot + "/" + ui::kLinenTile + ".png";
  options.letterboxTileSide = ui::kLinenTileSide;
#ifdef __EMSCRIPTEN__
  engine::BrowserPageSize(options.width, options.height);
  options.accelerated = engine::BrowserWantsGpu();  // WebGL; the software renderer where it fails
  options.fetchOnFirstUse = engine::BrowserFetchOnFirstUse;
#else
  options.packedPictures = engine::FirstScreenPictures();
  options.iconFile = resourceRoot + "/Icons/quiltra-128.png";
#endif
  engine::SdlRender render(options);
  if (!render.ok()) {
    engine::Log::Error("no window or renderer could be made");
    return 1;
  }
  stopSignals.StartWatching();  // not before: see StartWatching
  // The store opens once the window is up: on a first start it is created (its file, journal and
  // table, each synced to disk), which the player should not wait for with nothing on screen.
  std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(dataDir + "/prefs.db");
  PlayerData::store = store.get();
#ifdef __EMSCRIPTEN__
  std::function<void(bool)> storeKept;  // set once the engine is up, below
  if (store)
    engine::KeepStoreInBrowser(*store, [&storeKept](bool kept) {
      if (storeKept) storeKept(kept);
    });
#endif
  // Declared before the sound, so that it outlives the sound thread.
  engine::DeviceClock deviceClock;
  // Headless runs play silently at once; a window opens its sound device once its first frame is on
  // screen.
  std::unique_ptr<engine::SdlAudio> silent;
  std::unique_ptr<engine::DeferredAudio> deferred;
  engine::AudioBackend* audio = nullptr;
  // The sound thread reads the process environment (SDL's hints, the sound libraries) while it
  // opens the device, so the zone, which is $TZ, stays as it is from then on.
  auto startSound = [&deferred, &deviceClock] {
    deviceClock.FixZone("sound has started");
    deferred->Start();
  };
  if (headless) {
    silent = std::make_unique<engine::SdlAudio>(true);
    audio = silent.get();
  } else {
    deferred = std::make_unique<engine::DeferredAudio>();
    audio = deferred.get();
    // Without the first-frame shortcuts, sound starts at once instead of after the first frame.
    if (!engine::firstframe::Enabled()) startSound();
  }
  engine::Engine engine(resourceRoot, render, *audio, seed);
  if (!headless) engine.system().openUrl = engine::OpenUrl;
  // The desktop's share sheet: the subject and text go to the clipboard (headless runs only log
  // them) and a toast says so.
  engine.system().share = [&engine, headless](const std::string& subject, const std::string& text) {
#ifdef __EMSCRIPTEN__
    (void)headless;
    if (!engine::BrowserShare(subject, text)) return false;
#else
    if (!headless && !engine::CopyToClipboard(subject + "\n" + text)) return false;
#endif
    engine::Toast::ShowIn(engine, ApplicationLanguage::Text_label_copied);
    return true;
  };
  engine.system().quit = [&engine] { engine.quitRequested = true; };
#ifndef __EMSCRIPTEN__
  engine.system().keyboard = true;
#else
  // A page is left through the browser's back, never closed from inside (that froze it).
  engine.system().quit = engine::LeaveBrowserPage;
  engine.system().leave = engine::LeaveBrowserPage;
  engine.system().notificationsAllowed = engine::BrowserNotifications::Allowed;
  engine.system().notificationsAskable = engine::BrowserNotifications::Askable;
  // Storage that cannot keep a change (full, blocked) is said once each time it starts failing;
  // the page keeps trying, and the first copy that works holds every change made meanwhile.
  storeKept = [&engine](bool kept) {
    if (!kept) engine::Toast::ShowIn(engine, ApplicationLanguage::Text_label_notSaving);
  };
  // A board's link opened while the page is open opens as a link handed to the running desktop game
  // does (BoardDrop): at once, from any scene; a code that does not read only says so.
  engine::FollowBrowserLinks([&engine](const std::string& hash) {
    engine::Log::Info("a board's link opened while the page is open");
    OpenBoardCode(engine, hash);
  });
#endif
  // The come-back invitations: kept in the store, shown by the desktop while the game waits in the
  // background. Headless runs show nothing on the desktop.
#ifdef __EMSCRIPTEN__
  auto desktop = std::make_unique<engine::BrowserNotifications>();
#else
  std::unique_ptr<engine::DbusNotifications> desktop;
  if (!headless) desktop = std::make_unique<engine::DbusNotifications>(Sender(content));
#endif
  engine::DesktopNotifications notifications(store.get(), deviceClock, desktop.get(),
                                             engine.resources().root());
  LocalNotification::service = &notifications;
  LocalNotification::clock = &deviceClock;
  engine.SetClock(&deviceClock);
  LocalAdverts adverts(engine, LocalAdverts::LoadSettings(engine.resources()),
                       layout::BuildAdvertOverlay);
  engine.SetAdverts(&adverts);
  layout::RegisterScenes(engine);
  if (!captureTargets.empty()) {
    int captured = CaptureTargets(engine, captureTargets, std::cout);
    PlayerData::store = nullptr;
    return captured;
  }
  {
    // Building the first screen seeds a new player's store (languages, coins and power stock, the
    // install stamp): they land as one commit, so a first start waits for one disk sync, not seven.
    engine::PrefStore::Transaction seeds(store.get());
    engine.LoadSceneNow(editor ? scenes::kLevelEditor : scenes::kMain);
    if (!seeds.Commit() && store && !store->ReadOnly()) {
      engine::Log::Warning(
          "the first screen's stored values were not kept; the next start seeds them again");
    }
  }
  // A store that could not be opened (left as it is) or only read: the player is told once that
  // nothing is being saved, rather than finding it out at the next start.
  if ((!store || store->ReadOnly()) && !editor) {
    engine::Toast::ShowIn(engine, ApplicationLanguage::Text_label_notSaving);
  }

  int result = 0;
  engine::ScriptHooks hooks;
  {
    engine::UsePrefStore(hooks, store.get());
    hooks.advert = [&adverts](const std::string& action, const std::string& kind) {
      return adverts.Act(action, kind);
    };
    hooks.stopSignal = [&stopSignals] { return stopSignals.Received(); };
    hooks.clock = &deviceClock;
  }
  hooks.solvingTaps = [&engine] { return layout::SolvingTaps(engine); };
  if (headless) {
    engine::ScriptRunner runner(engine, hooks, std::cout);
    result = runner.RunFile(script);
  } else if (!script.empty()) {
    // The same script in the real window, in real time; then the player has the window.
    result = engine::RunWindow(engine, render, startSound, [&](engine::WindowFrames& frames) {
      engine::ScriptRunner runner(engine, hooks, std::cout);
      runner.SetPace({[&frames](int n) { frames.Frames(n); },
                      [&frames](double seconds) { frames.Wait(seconds); }});
      return runner.RunFile(script);
    });
  } else {
#ifdef __EMSCRIPTEN__
    // Never returns: the page calls the frames from now on.
    engine.system().askNotifications = engine::BrowserNotifications::AskPermission;
    engine::RunInBrowser(engine, render, startSound);
#else
    result = engine::RunWindow(engine, render, startSound);
#endif
  }
  if (stopSignals.Received()) {
    // Stopped between two frames: every write is committed and the store is sound as it stands.
    // Closing the sound threads, the window and the store's log only costs time a stop should not.
    engine::Log::Info("stopped by signal " + std::to_string(stopSignals.Received()));
    std::fflush(stdout);
    std::_Exit(stopSignals.ExitStatus());
  }
  LocalNotification::service = nullptr;
  LocalNotification::clock = nullptr;
  engine.SetAdverts(nullptr);
  PlayerData::store = nullptr;
  return result;
}

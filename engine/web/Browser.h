// The browser build's platform: the page's frame loop, its pause and back events, the store kept
// in the browser's IndexedDB, sharing and the size of the page.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;
class SdlRender;
class PrefStore;

// Where the page mounts the folder kept in IndexedDB (shell.html fills it before the game starts).
inline constexpr const char* kBrowserDataDir = "/data";

// The size of the page's game frame in device pixels: the canvas fills it.
void BrowserPageSize(int& width, int& height);

// After every committed change the page copies the data folder into IndexedDB; a change counts as
// kept once that copy is done (the page logs how long each took).
void KeepStoreInBrowser(PrefStore& store);

// The Web Share API where the browser has it, else the clipboard. False when neither is there.
bool BrowserShare(const std::string& subject, const std::string& text);

// Runs the game on the page's animation frames and returns at once, leaving main's objects alive
// for the life of the page. firstTouch runs at the first press: browsers start sound only then.
void RunInBrowser(Engine& engine, SdlRender& render, std::function<void()> firstTouch);

}  // namespace engine

// The browser build's platform: the page's frame loop, its pause and back events, the store kept
// in the browser's IndexedDB, sharing, the size of the page and files fetched on first use.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;
class SdlRender;
class PrefStore;

// Where the page mounts the folder kept in IndexedDB (shell.html fills it before the game starts).
inline constexpr const char* kBrowserDataDir = "/data";

// The size of the page in device pixels: the canvas covers it, and follows it on every resize.
void BrowserPageSize(int& width, int& height);

// After every committed change the page copies the data folder into IndexedDB. Each copy reports
// back: `kept(false)` when a copy failed (storage full or blocked; the page tries again until one
// works), `kept(true)` once one works again, which holds every change made meanwhile.
void KeepStoreInBrowser(PrefStore& store, std::function<void(bool kept)> kept);

// The Web Share API where the browser has it, else the clipboard. False when neither is there.
bool BrowserShare(const std::string& subject, const std::string& text);

// Leaves the game as a page is left: back in the browser's history (a page cannot close itself).
// With nothing to go back to the page stays, playing on.
void LeaveBrowserPage();

// Whether the page draws through WebGL (false when the address asks for "renderer=software").
bool BrowserWantsGpu();

// A file the page fetches on first use (the pictures of picture levels): true while it is on its
// way; the page fetches it at the first call and redraws once it has come.
bool BrowserFetchOnFirstUse(const std::string& file);

// The page's frame loop sleeps while nothing moves and nothing is due. Whatever changes the game
// from outside the loop (a page callback, an answer the browser gave) wakes it for a frame.
void WakeBrowserFrames();

// Runs the game on the page's animation frames and returns at once, leaving main's objects alive
// for the life of the page. firstTouch runs at the first press: browsers start sound only then.
void RunInBrowser(Engine& engine, SdlRender& render, std::function<void()> firstTouch);

}  // namespace engine

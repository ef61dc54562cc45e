// The target pictures of the shipped pattern levels, through the editor scene.
#include "src/tools/CaptureTargets.h"

#include "src/services/SceneNames.h"
#include "src/tools/LevelEditorController.h"
#include "src/tools/LevelGenerator.h"
#include "src/tools/ScreenshotCapture.h"
#include "src/tools/rules/EditorRules.h"

namespace {

// Runs the level editor scene without a user: it chooses pattern mode, reads the levels by number
// so that the generator asks for each picture, and steps the engine until the capture has been
// taken. The callback hands each result to the loop through one local flag. A failed level is
// reported and counted, and the run goes on.
constexpr float kFrame = 1.f / 60.f;
// A capture is taken the frame after it is asked for; a few more frames are only a safety margin.
constexpr int kFramesPerCapture = 4;

}  // namespace

int CaptureTargets(engine::Engine& engine, const std::string& dir, std::ostream& out) {
  engine.LoadSceneNow(scenes::kLevelEditor);
  auto* controller = engine.FindComponent<LevelEditorController>();
  auto* generator = engine.FindComponent<LevelGenerator>();
  auto* capture = engine.FindComponent<ScreenshotCapture>();
  if (!controller || !generator || !capture) {
    out << "capture-targets: the level editor scene is incomplete\n";
    return 1;
  }
  controller->ColorFlipPatterns();
  engine.Step(kFrame);
  generator->filePath = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  const std::string folder(tools::kPatternFolder);
  int count = engine.resources().CountFolder("TextFiles/" + folder);
  int written = 0;
  int failed = 0;
  bool last = false;
  capture->onCaptured = [&last](const std::string&, bool ok) { last = ok; };
  for (int n = 1; n <= count; ++n) {
    generator->folderName = folder;
    generator->fileNo = n;
    last = false;
    if (!generator->ArrayRead(folder, n)) {
      out << "capture-targets: level " << n << ": " << generator->status << "\n";
      ++failed;
      continue;
    }
    generator->LockScreenshot(folder, std::to_string(n));
    for (int i = 0; i < kFramesPerCapture && capture->takeHiResShot; ++i) engine.Step(kFrame);
    if (last) {
      ++written;
    } else {
      out << "capture-targets: level " << n << ": no picture written\n";
      ++failed;
    }
  }
  capture->onCaptured = nullptr;
  out << "capture-targets: wrote " << written << " pictures to " << dir << "/" << folder
      << (failed ? ", " + std::to_string(failed) + " failed" : "") << "\n";
  return failed || count == 0 ? 1 : 0;
}

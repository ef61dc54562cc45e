// Off-screen pictures of the editor's grid: a file capture written as PNG at the next frame, and
// an in-memory capture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

// A camera of the level tools is an object: it looks at its world position and frames a square
// of its size's width (world units), drawing the subtree of `subject` on a linen ground.
class ScreenshotCapture : public engine::ComponentOf<ScreenshotCapture> {
 public:
  // Size of the next capture; the screen's size times four until a capture is asked for.
  int resWidth = int(engine::kReferenceWidth) * 4;
  int resHeight = int(engine::kReferenceHeight) * 4;
  engine::Handle<engine::Object> myCamera;
  int scale = 1;
  // With an alpha channel (32-bit colour) instead of 24-bit colour.
  bool isTransparent = true;
  engine::Handle<engine::Object> screnshotCam;
  int res_x = 496;
  int res_y = 496;
  std::string path;
  std::string fileName;
  // PNG bytes of the last in-memory capture.
  std::vector<unsigned char> imageBytes;
  bool takeHiResShot = false;

  // What the cameras draw (the editor's board), and the ground behind it.
  engine::Handle<engine::Object> subject;
  engine::Color background = engine::Color::Hex(0xF4EFE6);
  // Told after every file capture with its path and whether the file was written.
  std::function<void(const std::string& path, bool written)> onCaptured;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(myCamera);
    map.Remap(screnshotCam);
    map.Remap(subject);
  }

  const std::vector<unsigned char>& ImageBytes() const { return imageBytes; }

  // Records a file capture; it is taken at the next frame, once every cell made until now has
  // started and shows its final picture.
  void TakeHiResShot(int sc_Width, int sc_Height, engine::Handle<engine::Object> sc_Camera,
                     const std::string& sc_Path);
  // Captures res_x x res_y through screnshotCam into imageBytes, unless a file capture is pending.
  void TakeScreenShot();
  void ImageOnSharePanel() {}

  void Update() override;

 private:
  std::optional<std::vector<unsigned char>> Render(engine::Object* camera, int width, int height);
  void WriteCapture();
  uint64_t requestedAtFrame_ = 0;
};

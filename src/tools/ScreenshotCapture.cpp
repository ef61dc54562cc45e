// Off-screen captures of the editor's grid through the engine's off-screen images.
#include "src/tools/ScreenshotCapture.h"

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace {

// World units to image pixels for a camera object framing a square of its width.
std::optional<engine::Affine> CameraView(const engine::Object& camera, int width, int height) {
  float framed = camera.transform.size.x;
  if (!(framed > 0) || width <= 0 || height <= 0) return std::nullopt;
  float ppu = float(width) / framed;
  engine::Vec2 c = camera.WorldPosition();
  return engine::Affine{
      ppu, 0, 0, -ppu, float(width) / 2 - c.x * ppu, float(height) / 2 + c.y * ppu};
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  return bool(out);
}

}  // namespace

void ScreenshotCapture::TakeHiResShot(int sc_Width, int sc_Height,
                                      engine::Handle<engine::Object> sc_Camera,
                                      const std::string& sc_Path) {
  resWidth = sc_Width;
  resHeight = sc_Height;
  myCamera = sc_Camera;
  path = sc_Path;
  takeHiResShot = true;
  requestedAtFrame_ = engine().time().frameCount;
}

void ScreenshotCapture::Update() {
  // The frame that asked may not have started the cells it made: wait for the next one.
  if (takeHiResShot && engine().time().frameCount > requestedAtFrame_) WriteCapture();
}

std::optional<std::vector<unsigned char>> ScreenshotCapture::Render(engine::Object* camera,
                                                                    int width, int height) {
  engine::Object* drawn = subject.get();
  if (!camera || !drawn) {
    engine::Log::Error("screenshot: no camera or nothing to draw");
    return std::nullopt;
  }
  std::optional<engine::Affine> view = CameraView(*camera, width, height);
  if (!view) {
    engine::Log::Error("screenshot: the camera frames nothing");
    return std::nullopt;
  }
  return engine().CaptureTree(*drawn, *view, width, height, background, isTransparent);
}

void ScreenshotCapture::WriteCapture() {
  takeHiResShot = false;
  int width = resWidth * scale;
  int height = resHeight * scale;
  engine::Object* camera = myCamera.get();
  engine::Log::Info("My cam : " + (camera ? camera->name : std::string("none")));
  std::optional<std::vector<unsigned char>> png = Render(camera, width, height);
  bool written = png && WriteFile(path, *png);
  if (written) {
    // The written picture is not opened in a viewer: a batch of captures would open one window
    // each.
    engine::Log::Info("Took screenshot to: " + path);
  } else {
    engine::Log::Error("screenshot could not be written to " + path);
  }
  if (onCaptured) onCaptured(path, written);
}

void ScreenshotCapture::TakeScreenShot() {
  std::fill(imageBytes.begin(), imageBytes.end(), 0);
  if (takeHiResShot) return;
  std::optional<std::vector<unsigned char>> png = Render(screnshotCam.get(), res_x, res_y);
  if (png) imageBytes = std::move(*png);
}

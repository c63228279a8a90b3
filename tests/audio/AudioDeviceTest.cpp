// Sound through the real OpenAL path, heard by OpenAL Soft's file writer instead of a loudspeaker (machines
// that run the tests have no sound card). A world that is not headless opens the device the first time
// something plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/Backend.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"

using namespace sb;

namespace {

// A window-like backend without a window: the world believes it has a screen and speakers.
class DeskBackend : public Backend {
 public:
  bool PollEvents(InputFrame&) override { return true; }
  double FrameSeconds() override { return 1.0 / 60; }
  double WallSeconds() override { return 0; }
  int width() const override { return 1280; }
  int height() const override { return 720; }
  float dpi() const override { return 96; }
  bool headless() const override { return false; }
};

// The loudest float sample written so far (the writer's data chunk holds 32-bit float frames).
float Loudest(const std::filesystem::path& wav) {
  std::ifstream in(wav, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t data = bytes.find("data");
  if (data == std::string::npos) return 0;
  float loudest = 0;
  for (size_t i = data + 8; i + 4 <= bytes.size(); i += 4) {
    float s;
    std::memcpy(&s, bytes.data() + i, 4);
    if (std::isfinite(s)) loudest = std::max(loudest, std::fabs(s));
  }
  return loudest;
}

TEST(AudioDevice, APlayedClipReachesTheSoundDeviceAtItsVolume) {
  const auto dir = std::filesystem::temp_directory_path() / ("sb_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto wav = dir / "heard.wav";
  {
    std::ofstream conf(dir / "alsoft.conf");
    conf << "[general]\ndrivers = wave\nsample-type = float32\n[wave]\nfile = " << wav.string() << "\n";
  }
  setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);

  WorldConfig config;
  config.headless = false;
  World world(config, std::make_unique<DeskBackend>());
  LogRing::Clear();
  std::vector<float> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.8f * std::sin(static_cast<float>(i) * 2 * Mathf::PI * 440 / 44100);
  auto* source = GameObject::Create("SFX")->AddComponent<AudioSource>();
  source->clip = AudioClip::Create("tone", tone, 44100);
  source->volume = 0.25f;
  source->Play();
  ASSERT_FALSE(LogRing::ContainsSubstring("sound device")) << "OpenAL Soft's file writer could not be opened";

  // The writer renders at the pace of a real device: give it up to a few seconds of wall time.
  float loudest = 0;
  for (int i = 0; i < 300 && loudest < 0.05f; ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    loudest = Loudest(wav);
  }
  EXPECT_GT(loudest, 0.05f);  // 0.8 at a quarter volume, spread over two channels
  EXPECT_LT(loudest, 0.25f);  // and not louder than the source's volume allows
  std::filesystem::remove_all(dir);
}

}  // namespace

// Writes every sound of the game and the music loop as 16-bit mono WAV files into a folder, with one line per
// file giving its length, peak and loudness, so the sounds can be heard and measured outside the game.
//
//   build/soundbank /tmp/sounds
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "art/Clips.hpp"
#include "art/Music.hpp"
#include "art/Synth.hpp"

namespace {

// Bytes go out in the host's order. WAV fields are little-endian, so the header and samples rely
// on a little-endian machine.
void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool WriteWav(const std::string& path, const std::vector<float>& s, int rate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  f.write("RIFF", 4);
  // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // header, then the samples. 1000 samples give 2000 + 36 = 2036.
  Put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, static_cast<uint32_t>(rate));
  Put32(f, static_cast<uint32_t>(rate * 2));
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, bytes);
  // Clamped before scaling, so a sample of 1.5 flattens to 32767 instead of overflowing the 16-bit
  // range.
  for (float v : s) Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
  return static_cast<bool>(f);
}

// Decibels relative to full scale: 0.5 gives about -6. Silence has no finite logarithm, so it
// prints as -200.
double Db(float v) { return v > 0 ? 20 * std::log10(v) : -200; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundbank FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  const art::SoundClips& c = art::BuildSceneClips();
  std::set<std::string> done;
  int failed = 0;
  auto write = [&](const std::shared_ptr<sb::AudioClip>& clip) {
    // The name is both the file name and the key for duplicates: a clip found in several lists is
    // written once, and the first to use a name wins.
    if (!clip || !done.insert(clip->name).second) return;
    const std::string path = dir + "/" + clip->name + ".wav";
    if (!WriteWav(path, clip->data(), clip->frequency())) ++failed;
    std::printf("%-20s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", clip->name.c_str(), clip->length(),
                Db(art::synth::Peak(clip->data())), Db(art::synth::Rms(clip->data())));
  };
  for (const art::ClipList* l : {&c.success, &c.fail, &c.neutral, &c.stars, &c.destination, &c.spaceFlight,
                                 &c.levelComplete, &c.select, &c.store, &c.achievements, &art::PlayerSelectClips()})
    for (const auto& clip : *l) write(clip);
  art::MusicRenderer music;
  // The work happens in the condition; the clip is taken only once Step returns true.
  while (!music.Step(1.0)) {
  }
  write(music.Clip());
  return failed == 0 ? 0 : 1;
}

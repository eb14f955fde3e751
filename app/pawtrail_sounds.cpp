// pawtrail-sounds: renders every sound recipe under content/Audio and prints, for each, its
// length, its peak and what rendering it cost; with an output folder it also writes each sound
// there as a WAV file, to be looked at or listened to.
//
//   pawtrail-sounds [--out DIR] [CONTENT_DIR]
//
// Fails (status 1) when a recipe does not load or render, or when a sound reaches full scale.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_format.hpp"
#include "engine/audio/sound_recipe.hpp"
#include "engine/audio/synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/files.hpp"

namespace {
constexpr const char* kUsage = "usage: pawtrail-sounds [--out DIR] [CONTENT_DIR]";
}

int main(int argc, char** argv) {
  std::string contentDir, outDir;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      outDir = args[++i];
    } else if (args[i] == "--help") {
      std::printf("%s\n", kUsage);
      return 0;
    } else if (!args[i].empty() && args[i][0] != '-' && contentDir.empty()) {
      contentDir = args[i];
    } else {
      std::fprintf(stderr, "pawtrail-sounds: unexpected argument %s\n%s\n", args[i].c_str(), kUsage);
      return 2;
    }
  }
  engine::EngineOptions options;
  options.contentDir = contentDir;
  engine::Engine engine(options);
  const std::string folder = engine::Files::Join(engine.Content().Root(), "Audio");
  if (!outDir.empty()) engine::Files::CreateDirectories(outDir);
  int failures = 0;
  double totalMs = 0;
  size_t totalBytes = 0;
  for (const std::string& entry : engine::Files::List(folder)) {
    if (entry.size() < 6 || entry.substr(entry.size() - 5) != ".json") continue;
    const std::string name = entry.substr(0, entry.size() - 5);
    auto* recipe = engine.Content().LoadAsset<engine::SoundRecipe>("Audio/" + name);
    if (!recipe) {
      ++failures;
      continue;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string problem;
    auto sound = engine::RenderSound(*recipe, &problem);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!sound) {
      std::fprintf(stderr, "pawtrail-sounds: Audio/%s: %s\n", name.c_str(), problem.c_str());
      ++failures;
      continue;
    }
    totalMs += ms;
    totalBytes += sound->samples.size() * sizeof(float);
    std::printf("%-16s %6.2f s  peak %.3f  %6.2f ms%s\n", name.c_str(), sound->Seconds(), sound->peak, ms,
                sound->loop ? "  loop" : "");
    if (sound->peak >= 1.0f) {
      std::fprintf(stderr, "pawtrail-sounds: Audio/%s reaches full scale (peak %.3f)\n", name.c_str(), sound->peak);
      ++failures;
    }
    if (!outDir.empty()) {
      engine::WavData wav{engine::kAudioSampleRate, engine::kAudioChannels, {}};
      for (float s : sound->samples) wav.samples.push_back(engine::ToPcm16(s));
      engine::WriteWavFile(engine::Files::Join(outDir, name + ".wav"), wav);
    }
  }
  std::printf("total: %.2f ms, %.2f MB of samples\n", totalMs, static_cast<double>(totalBytes) / (1024.0 * 1024.0));
  return failures == 0 ? 0 : 1;
}

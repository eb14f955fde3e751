// `pawtrail --headless --audio-out` end to end: the real game, level 0, an input script that walks
// into a dog. The WAV holds what the run mixed; the bark starts in the frame of the pick-up (read
// from the event log), nothing reaches full scale, and the same run writes the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/audio/wav_file.hpp"
#include "engine/platform/files.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

constexpr float kDt = 0.0166f;
constexpr int kFrames = 760;

// Runs the game into `dir` (music off, so the effects stand alone); the log's text.
std::string RunGame(const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/preferences.json") << R"({"Music": 0})";
  const std::string command = std::string(PAWTRAIL_APP_PATH) + " --headless --level 0 --frames " +
                              std::to_string(kFrames) + " --dt 0.0166 --data-dir " + dir + " --input " +
                              PAWTRAIL_TEST_DATA "/pick_up_dog.jsonl --log-events --audio-out " + dir +
                              "/run.wav > " + dir + "/log.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return engine::Files::ReadAll(dir + "/log.txt").value_or("");
}

TEST(AudioOut, TheBarkOfAPickUpStartsInItsFrameAndTheSameRunWritesTheSameFile) {
  const std::string root = testing_support::MakeTempDir("audio-out");
  const std::string log = RunGame(root + "/first");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(\[Msg\] Send DogAddedEvent in frame (\d+))"))) << log;
  const int pickUp = std::stoi(m[1]);
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

  const auto bytes = engine::Files::ReadAll(root + "/first/run.wav");
  ASSERT_TRUE(bytes);
  const auto wav = engine::DecodeWav(*bytes);
  ASSERT_TRUE(wav);
  // Where each frame's samples begin: the real time before it, in whole samples.
  std::vector<size_t> frameStart{0};
  double t = 0;
  for (int i = 0; i < kFrames; ++i) {
    t += kDt;
    frameStart.push_back(static_cast<size_t>(std::llround(t * 44100)));
  }
  ASSERT_EQ(wav->samples.size(), frameStart.back());
  ASSERT_GT(pickUp, 2);
  const size_t from = frameStart[static_cast<size_t>(pickUp - 1)];
  const size_t to = frameStart[static_cast<size_t>(pickUp)];
  for (size_t i = frameStart[static_cast<size_t>(pickUp - 3)]; i < from; ++i)
    ASSERT_EQ(wav->samples[i], 0) << "silence in the frames before, at sample " << i;
  size_t onset = from;
  while (onset < to && wav->samples[onset] == 0) ++onset;
  EXPECT_LT(onset, to) << "the bark starts within the pick-up's frame " << pickUp;
  int peak = 0;
  for (size_t i = from; i < std::min(wav->samples.size(), to + 4410); ++i) peak = std::max(peak, std::abs(int{wav->samples[i]}));
  EXPECT_GT(peak, 8000) << "and it is loud enough to hear";
  for (int16_t s : wav->samples) ASSERT_LT(std::abs(int{s}), 32767) << "nothing reaches full scale";

  RunGame(root + "/second");
  EXPECT_EQ(engine::Files::ReadAll(root + "/second/run.wav"), bytes) << "the same run writes the same bytes";
  std::filesystem::remove_all(root);
}

}  // namespace

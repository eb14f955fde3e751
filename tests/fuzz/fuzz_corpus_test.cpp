// The committed corpus of every fuzz target, run as ordinary tests: each input once, in a fixed
// order, with the promises of the target checked. The inputs that once crashed a reader are here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/files.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace {

namespace fs = std::filesystem;

std::string g_input;  // the input being run, for the failure message

void ReportFailure(const std::string& what) { ADD_FAILURE() << g_input << ": " << what; }

class FuzzCorpus : public ::testing::TestWithParam<fuzzing::Target> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheTargetsPromises) {
  const fuzzing::Target& target = GetParam();
  const fs::path folder = fs::path(PAWTRAIL_FUZZ_CORPUS) / target.name;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << folder;
  fuzzing::SetFailureHandler(&ReportFailure);
  for (const fs::path& input : inputs) {
    g_input = input.filename().string();
    const std::string bytes = engine::Files::ReadAll(input.string()).value();
    target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  fuzzing::SetFailureHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzzing::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

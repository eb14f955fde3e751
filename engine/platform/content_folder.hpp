#pragma once
// Where the game's content lies. The first that applies wins:
//   1. PAWTRAIL_CONTENT, when set (tests, modding, a content checkout elsewhere);
//   2. the installed content beside the executable (<folder of the executable>/../share/pawtrail
//      in the usual layout), so an installed or moved game finds its own;
//   3. the source tree's content folder the build was made from, for development.
// A candidate of 2 or 3 counts only when it holds ProjectSettings.json; with none, the built-in
// path is returned and the first content load names it in its error.
#include <string>

namespace engine {

struct ContentFolderCandidates {
  std::string override;          // PAWTRAIL_CONTENT; empty when unset
  std::string executableFolder;  // empty when unknown
  std::string besideExecutable;  // relative to executableFolder, e.g. "../share/pawtrail"
  std::string builtIn;           // the source tree's content folder
};

std::string ChooseContentFolder(const ContentFolderCandidates& candidates);

// The folder of the running executable (through /proc/self/exe); empty when unknown.
std::string ExecutableFolder();

}  // namespace engine

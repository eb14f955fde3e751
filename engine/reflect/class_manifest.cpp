/*
 * Keeps a process-wide list of manifests, which join it on construction and leave it on
 * destruction, and compares the class names they list with those in the type registry. The result
 * is a text report; a report that is not empty ends the program.
 */
#include "engine/reflect/class_manifest.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "engine/reflect/type_registry.hpp"

namespace engine {
namespace {
// Filled from static initialisers of other files: a function-local static is ready whichever
// file's initialiser runs first.
std::vector<const ClassManifest*>& Manifests() {
  static std::vector<const ClassManifest*> m;
  return m;
}
}  // namespace

ClassManifest::ClassManifest(const char* library, std::initializer_list<const char*> classes)
    : _library(library), _classes(classes) {
  // The list holds the bare address, so the destructor has to take it out again.
  Manifests().push_back(this);
}

ClassManifest::~ClassManifest() {
  auto& m = Manifests();
  m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

std::string MissingLinkedClasses() {
  std::string report;
  if (Manifests().empty()) return report;
  std::unordered_set<std::string> registered;
  // Kept as strings, so that the look-up below compares text and not the addresses of literals.
  for (const TypeInfo* t : TypeRegistry::All()) registered.insert(t->Name());
  for (const ClassManifest* manifest : Manifests()) {
    std::string missing;
    for (const char* name : manifest->Classes()) {
      if (registered.count(name)) continue;
      missing += missing.empty() ? "" : ", ";
      missing += name;
    }
    if (missing.empty()) continue;
    report += std::string(manifest->Library()) +
              " was linked without some of its object files; these classes are not registered: " + missing +
              ". Link the library whole (its CMake target without the _lib suffix).\n";
  }
  return report;
}

void RequireLinkedClasses() {
  std::string missing = MissingLinkedClasses();
  if (missing.empty()) return;
  std::fputs(missing.c_str(), stderr);
  // abort need not flush streams, so the report is pushed out first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine

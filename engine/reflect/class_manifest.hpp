#pragma once
// The classes a library registers, listed at build time from its registration blocks (one
// generated manifest per library, see cmake/class_manifest.cmake).
//
// Registration blocks run from static initialisers, so a class is registered only if the object
// file holding its block was linked. The libraries are linked whole for that reason; the
// manifests make a link that loses objects anyway (an archive linked plainly, a build that skips
// a file) stop the program at its first lookup by name, naming the library and the classes,
// instead of reporting "unknown component class" later for content that is correct.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class ClassManifest {
 public:
  ClassManifest(const char* library, std::initializer_list<const char*> classes);
  ~ClassManifest();
  ClassManifest(const ClassManifest&) = delete;
  ClassManifest& operator=(const ClassManifest&) = delete;

  const char* Library() const { return _library; }
  const std::vector<const char*>& Classes() const { return _classes; }

 private:
  const char* _library;
  std::vector<const char*> _classes;
};

// One line per library that lacks some of its classes; empty when every listed class is registered.
std::string MissingLinkedClasses();

// Stops the program with the lines of MissingLinkedClasses when there are any. The registry calls
// it once, on its first lookup by name.
void RequireLinkedClasses();

}  // namespace engine

#pragma once
// Every file below a folder, found lazily and breadth first: the folder's own files, then those of
// its subfolders in name order, then theirs, and so on. Nothing is listed until the walk is
// iterated, and iteration stops listing when the consumer stops asking. A folder that cannot be
// listed is reported as an error and skipped. Single pass.
//
//   for (const std::string& file : Tessel::Utils::GetFiles(dir)) ...
#include <cstddef>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace Tessel {

class FileWalk {
 public:
  explicit FileWalk(std::string root) { _folders.push_back(std::move(root)); }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    Iterator() = default;
    explicit Iterator(FileWalk* walk) : _walk(walk) {}
    reference operator*() const { return _walk->_current; }
    pointer operator->() const { return &_walk->_current; }
    Iterator& operator++() {
      if (!_walk->Advance()) _walk = nullptr;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return _walk == other._walk; }

   private:
    FileWalk* _walk = nullptr;
  };

  Iterator begin() { return Advance() ? Iterator(this) : Iterator(); }
  Iterator end() { return Iterator(); }

 private:
  // Moves to the next file; false when there is none left.
  bool Advance();
  void ListNextFolder();

  std::deque<std::string> _folders;
  std::vector<std::string> _files;  // of the folder being walked
  size_t _next = 0;
  std::string _current;
};

}  // namespace Tessel

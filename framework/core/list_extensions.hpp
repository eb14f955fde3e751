#pragma once
// In-place operations on lists. Each checks its arguments first and, when they do not fit, writes
// one error line and leaves the list as it was. A null list is accepted and reported, so a caller
// holding an optional list can pass it straight on.
//
//   ListExtensions::Shift(list, 2);   // [1, 2, 3, 4, 5] -> [4, 5, 1, 2, 3]
//   ListExtensions::Shift(list, -2);  // [1, 2, 3, 4, 5] -> [3, 4, 5, 1, 2]
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Tessel::ListExtensions {

namespace detail {
// The index to report when one of them is outside [0, count): the largest when it is too big,
// else the negative one; none when all fit.
inline std::optional<int> OutOfRange(size_t count, std::initializer_list<int> indices) {
  int largest = std::max(indices), smallest = std::min(indices);
  if (largest >= 0 && static_cast<size_t>(largest) >= count) return largest;
  if (smallest < 0) return smallest;
  return std::nullopt;
}
}  // namespace detail

template <class T>
void Swap(std::vector<T>* _List, int _FirstIndex, int _SecondIndex) {
  if (!_List) {
    engine::Log::Error("Can't swap indexes, the list is null");
    return;
  }
  if (auto bad = detail::OutOfRange(_List->size(), {_FirstIndex, _SecondIndex})) {
    engine::Log::Error("Can't swap indexes, the list is out of range : " + std::to_string(*bad) + " > " +
                       std::to_string(_List->size()));
    return;
  }
  using std::swap;
  swap((*_List)[static_cast<size_t>(_FirstIndex)], (*_List)[static_cast<size_t>(_SecondIndex)]);
}
template <class T>
void Swap(std::vector<T>& _List, int _FirstIndex, int _SecondIndex) {
  Swap(&_List, _FirstIndex, _SecondIndex);
}

// Exchanges the inclusive ranges [_BaseFirstIndex, _BaseSecondIndex] and [_DestFirstIndex,
// _DestSecondIndex] as blocks; the elements between them keep their order. Each range must run
// forwards and the two must not overlap; their lengths may differ.
template <class T>
void SwapRange(std::vector<T>* _List, int _BaseFirstIndex, int _BaseSecondIndex, int _DestFirstIndex,
               int _DestSecondIndex) {
  if (!_List) {
    engine::Log::Error("Can't swap index range, the list is null");
    return;
  }
  if (auto bad = detail::OutOfRange(_List->size(), {_BaseFirstIndex, _BaseSecondIndex, _DestFirstIndex, _DestSecondIndex})) {
    engine::Log::Error("Can't swap index range, the list is out of range : " + std::to_string(*bad) + " > " +
                       std::to_string(_List->size()));
    return;
  }
  if (_BaseFirstIndex > _BaseSecondIndex || _DestFirstIndex > _DestSecondIndex) {
    engine::Log::Error("Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex");
    return;
  }
  const bool baseFirst = _BaseSecondIndex < _DestFirstIndex;
  if (!baseFirst && _DestSecondIndex >= _BaseFirstIndex) {
    engine::Log::Error("Can't swap index range, the ranges overlap");
    return;
  }
  // [A M B] -> [B A M] -> [B M A]
  const int aFirst = baseFirst ? _BaseFirstIndex : _DestFirstIndex;
  const int aLast = baseFirst ? _BaseSecondIndex : _DestSecondIndex;
  const int bFirst = baseFirst ? _DestFirstIndex : _BaseFirstIndex;
  const int bLast = baseFirst ? _DestSecondIndex : _BaseSecondIndex;
  auto first = _List->begin() + aFirst;
  auto last = _List->begin() + bLast + 1;
  std::rotate(first, _List->begin() + bFirst, last);
  auto aStart = first + (bLast - bFirst + 1);
  std::rotate(aStart, aStart + (aLast - aFirst + 1), last);
}
template <class T>
void SwapRange(std::vector<T>& _List, int _BaseFirstIndex, int _BaseSecondIndex, int _DestFirstIndex,
               int _DestSecondIndex) {
  SwapRange(&_List, _BaseFirstIndex, _BaseSecondIndex, _DestFirstIndex, _DestSecondIndex);
}

// Swaps every position with a random one drawn from the engine's shared generator, so a seeded run
// replays it. Not uniform; Tessel::Utils::Shuffle is, with a generator of its own.
template <class T>
void Shuffle(std::vector<T>* _List) {
  if (!_List) {
    engine::Log::Error("Can't shuffle, the list is null");
    return;
  }
  const int count = static_cast<int>(_List->size());
  for (int i = 0; i < count; ++i) Swap(_List, i, engine::Random::Range(0, count));
}
template <class T>
void Shuffle(std::vector<T>& _List) {
  Shuffle(&_List);
}

// Rotates the list: a positive offset moves the last _Offset elements to the front, a negative
// one the first |_Offset| elements to the end.
template <class T>
void Shift(std::vector<T>* _List, int _Offset) {
  if (!_List) {
    engine::Log::Error("Can't shift, the list is null");
    return;
  }
  const int64_t magnitude = _Offset < 0 ? -static_cast<int64_t>(_Offset) : _Offset;
  if (magnitude >= static_cast<int64_t>(_List->size())) {
    engine::Log::Error("Can't shift, the list does not have enough elements");
    return;
  }
  if (_Offset > 0)
    std::rotate(_List->begin(), _List->end() - magnitude, _List->end());
  else if (_Offset < 0)
    std::rotate(_List->begin(), _List->begin() + magnitude, _List->end());
}
template <class T>
void Shift(std::vector<T>& _List, int _Offset) {
  Shift(&_List, _Offset);
}

}  // namespace Tessel::ListExtensions

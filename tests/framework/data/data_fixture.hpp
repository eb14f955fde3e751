#pragma once
// Helpers for the data systems' tests: authored fields set through the type registry (as a
// content file sets them), whole-file access and the analytics events written so far.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/analytics.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/reflect/type_registry.hpp"

namespace data_testing {

template <class C, class F>
void Author(C* target, const std::string& field, F value) {
  const engine::TypeInfo* type = engine::TypeRegistry::Of<C>();
  const engine::FieldInfo* info = type ? type->FindField(field) : nullptr;
  ASSERT_NE(info, nullptr) << field;
  ASSERT_EQ(info->type, std::type_index(typeid(F))) << field;
  *static_cast<F*>(info->address(type->FromObject(target))) = std::move(value);
}

inline std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The lines of the analytics file of the current data folder.
inline std::vector<std::string> AnalyticsLines() {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(engine::DataFolder::PathOf(engine::Analytics::kFileName)).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace data_testing

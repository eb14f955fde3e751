#include "framework/core/json_helper.hpp"

namespace Tessel {

// The element's name without separators, so the wrapper's short name stays "Wrapper<...>".
std::string JsonHelper::WrapperName(const std::string& elementName) {
  std::string name = elementName;
  for (char& c : name)
    if (c == '.' || c == ':' || c == '+') c = '_';
  return "Tessel.JsonHelper.Wrapper<" + name + ">";
}

}  // namespace Tessel

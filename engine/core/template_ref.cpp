#include "engine/core/template_ref.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/content_path.hpp"

namespace engine {

std::string ReadTemplatePath(const Json& in, JsonReadContext& c) {
  if (JsonIsNull(in)) return "";
  const auto path = in.is_object() ? in.find("template") : in.end();
  if (!in.is_object() || path == in.end() || !path->is_string() || in.size() != 1)
    c.Fail("a template reference is {\"template\": path}");
  const std::string resourcePath = path->get<std::string>();
  if (auto problem = ContentPathProblem(resourcePath)) c.Fail("template \"" + resourcePath + "\" is refused: " + *problem);
  // The file must be there now; what is in it is read when the template is first asked for.
  if (Engine* engine = Engine::Instance())
    if (!engine->Content().HasTemplateFile(resourcePath))
      c.Fail("template \"" + resourcePath + "\" could not be loaded: there is no such file");
  return resourcePath;
}

void WriteTemplatePath(const std::string& path, Json& out) {
  out = path.empty() ? Json() : Json{{"template", path}};
}

}  // namespace engine

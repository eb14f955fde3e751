#pragma once
// An authored reference to a scene, as the authoring tool stores it: the scene's name (which may
// carry folders and the file extension, "scenes/Game.json") and its path.
#include <string>

#include "engine/reflect/type_registry.hpp"

namespace Tessel {

class SceneField {
 public:
  SceneField() = default;
  SceneField(std::string sceneName, std::string scenePath)
      : m_SceneName(std::move(sceneName)), m_ScenePath(std::move(scenePath)) {}

  const std::string& SceneName() const { return m_SceneName; }
  const std::string& ScenePath() const { return m_ScenePath; }
  operator std::string() const { return m_SceneName; }

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<SceneField>& t);

 private:
  std::string m_SceneName;
  std::string m_ScenePath;
};

}  // namespace Tessel

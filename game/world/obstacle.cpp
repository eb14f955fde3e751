#include "game/world/obstacle.hpp"

#include "engine/reflect/type_builder.hpp"

void Obstacle::Describe(engine::TypeBuilder<Obstacle>& t) {
  engine::RegisterEnum<ObstacleType>({{"Normal", 0}, {"Kill", 1}});
  t.Base<engine::Component>();
  t.Field("obstacleType", &Obstacle::obstacleType);
}

PAWTRAIL_REFLECT(Obstacle, "Obstacle") { Obstacle::Describe(t); }

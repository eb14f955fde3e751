// Entities: id format, renumbering of copies at registration, registration across the
// lifecycle, and the placement record.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "framework/core/entity.hpp"
#include "framework/core/entity_manager.hpp"
#include "framework/core/guid.hpp"
#include "tests/framework/content_folder_fixture.hpp"

using framework_testing::ContentFolderTest;
using Tessel::Entity;
using Tessel::EntityManager;

namespace {

// Version 4 shape: the third group must open with 4 and the fourth with 8, 9, a or b. Uppercase
// digits, braces or any surrounding text fail the match.
const std::regex kGuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");

class Entities : public ContentFolderTest {
 protected:
  // The registry is reached through static calls, so entries could outlast a test. Exact checks
  // such as GetCount() == 1 need it empty at the start.
  void SetUp() override {
    ContentFolderTest::SetUp();
    EntityManager::Clear();
  }
  // An empty storedId leaves the id for registration to generate. With a stored id the entity
  // registers under that id, provided no live entity holds it. Callers look the entity up straight
  // after this returns, without stepping a frame.
  Entity* MakeEntity(const std::string& name, const std::string& storedId = "") {
    engine::SceneObject* o = MakeObject(name);
    o->SetActive(false);  // so the stored id is in place before the creation hook
    Entity* e = o->AddComponent<Entity>();
    e->SetId(storedId);
    o->SetActive(true);
    return e;
  }
  // Counts the Info messages that begin with the prefix. rfind with position 0 can match at index
  // 0 and nowhere else, so each comparison adds 1 for a match and 0 otherwise.
  int Lines(const std::string& prefix) const {
    int n = 0;
    for (const auto& m : log->Messages(engine::LogLevel::Info)) n += m.rfind(prefix, 0) == 0;
    return n;
  }
};

}  // namespace

TEST(Guid, IsARandomVersion4GuidInLowercaseText) {
  // The set drops duplicates, so a final size of 2000 shows that no two ids were equal.
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string id = Tessel::NewGuid();
    ASSERT_TRUE(std::regex_match(id, kGuid)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

TEST_F(Entities, AnEntityWithoutIdGetsOneAtCreation) {
  Entity* e = MakeEntity("Crate");
  EXPECT_TRUE(std::regex_match(e->Id(), kGuid)) << e->Id();
  EXPECT_EQ(LogCount("Generated entityId for a new entity: Crate"), 1);
  EXPECT_EQ(EntityManager::GetEntity(e->Id()), e);
  EXPECT_EQ(EntityManager::GetCount(), 1);
}

TEST_F(Entities, ACopyOfALiveEntityIsRenumberedAndTheOriginalKeepsItsId) {
  Entity* original = MakeEntity("Crate", "crate-1");
  // The copy arrives carrying "crate-1", which the original already holds. The newcomer has to
  // give way, because references by that id must go on finding the original.
  Entity* copy = engine::Instantiate(*original);
  EXPECT_EQ(original->Id(), "crate-1");
  EXPECT_NE(copy->Id(), "crate-1");
  EXPECT_TRUE(std::regex_match(copy->Id(), kGuid));
  EXPECT_EQ(LogCount("Generated entityId for a copy of an entity: Crate(Clone)"), 1);
  // The log wording separates an empty id from a taken one. The original had a stored id and the
  // copy's was taken, so neither may be reported as new.
  EXPECT_EQ(Lines("Generated entityId for a new entity"), 0);
  EXPECT_EQ(EntityManager::GetEntity("crate-1"), original);
  EXPECT_EQ(EntityManager::GetEntity(copy->Id()), copy);
}

TEST_F(Entities, CopiesOfATemplateKeepItsStoredIdUntilALiveEntityHoldsIt) {
  WriteContent("Resources/Crate.json",
               R"({"name": "Crate", "components": [{"type": "Tessel.Entity", "fields": {"_Id": "stored-id"}}]})");
  engine::SceneObject* crate = engine->Content().LoadTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  // If the template registered, it would hold "stored-id" itself and the first copy below would
  // already be renumbered.
  EXPECT_EQ(EntityManager::GetCount(), 0) << "templates never register";

  // The first copy finds "stored-id" free and keeps it. The second finds it held by the first and
  // gets a fresh one, hence exactly one log line for two copies.
  Entity* first = engine::Instantiate(*crate)->GetComponent<Entity>();
  Entity* second = engine::Instantiate(*crate)->GetComponent<Entity>();
  EXPECT_EQ(first->Id(), "stored-id");
  EXPECT_NE(second->Id(), "stored-id");
  EXPECT_EQ(Lines("Generated entityId for a copy of an entity: "), 1);
  EXPECT_EQ(crate->GetComponent<Entity>()->Id(), "stored-id") << "the template is untouched";
}

TEST_F(Entities, DeactivationKeepsTheRegistrationDestructionFreesTheId) {
  Entity* e = MakeEntity("Crate", "crate-1");
  // Switching off and on again must not register a second time. That would raise the count, or
  // make the entity find its own id taken and be renumbered.
  e->sceneObject().SetActive(false);
  e->sceneObject().SetActive(true);
  EXPECT_EQ(e->Id(), "crate-1");
  EXPECT_EQ(EntityManager::GetEntity("crate-1"), e);
  EXPECT_EQ(EntityManager::GetCount(), 1);

  engine::Destroy(&e->sceneObject());
  // A frame is stepped so that the destruction has taken effect before the registry is checked.
  StepFrames(1);
  EXPECT_EQ(EntityManager::GetEntity("crate-1"), nullptr);
  EXPECT_EQ(EntityManager::GetCount(), 0);

  Entity* later = MakeEntity("Crate again", "crate-1");
  EXPECT_EQ(later->Id(), "crate-1");
  // Covers the whole test: neither the reactivation nor the reuse of the freed id may have
  // generated a new one.
  EXPECT_EQ(Lines("Generated entityId"), 0);
}

TEST_F(Entities, RecoverIdWritesTheRegisteredIdBack) {
  Entity* e = MakeEntity("Crate", "crate-1");
  // Blanks the id on the component while the registry still lists the entity under "crate-1". That
  // entry is what OnValidate restores it from.
  e->SetId("");
  e->OnValidate();
  EXPECT_EQ(e->Id(), "crate-1");

  engine::SceneObject* loose = MakeObject("Loose");
  // Deactivated before the component is added, so the entity is not registered and RecoverId has
  // no id to write back.
  loose->SetActive(false);
  Entity* unregistered = loose->AddComponent<Entity>();
  EXPECT_FALSE(EntityManager::RecoverId(unregistered));
}

// An id assigned after registration (as level files do) may be one another entity holds; the
// first entity going away must not take the other's registration with it.
TEST_F(Entities, DestroyingAnEntityWhoseIdWasReassignedLeavesTheHolderRegistered) {
  Entity* holder = MakeEntity("Holder", "shared");
  Entity* other = MakeEntity("Other", "other");
  // Now both entities report "shared", but the registry still lists this one under "other".
  // Unregistering by the current id alone would remove the holder's entry, so the checks below
  // want "shared" kept, "other" gone and one entity left.
  other->SetId("shared");
  engine::Destroy(&other->sceneObject());
  StepFrames(1);
  EXPECT_EQ(EntityManager::GetEntity("shared"), holder);
  EXPECT_EQ(EntityManager::GetEntity("other"), nullptr);
  EXPECT_EQ(EntityManager::GetCount(), 1);
}

TEST_F(Entities, SaveDataNamesTheParentEntityOnly) {
  Entity* root = MakeEntity("Root", "root");
  Entity* child = MakeEntity("Child", "child");
  child->transform().SetParent(&root->transform());
  engine::SceneObject* plain = MakeObject("Plain");
  Entity* underPlain = MakeEntity("UnderPlain", "under");
  underPlain->transform().SetParent(&plain->transform());

  // GetSaveData returns a pointer to the base record. Releasing it and wrapping it again as
  // Entity::Data hands over ownership without a copy and makes parentId readable.
  auto data = [](Entity* e) { return std::unique_ptr<Entity::Data>(static_cast<Entity::Data*>(e->GetSaveData().release())); };
  EXPECT_FALSE(data(root)->parentId.has_value());
  EXPECT_EQ(data(child)->parentId, "root");
  EXPECT_FALSE(data(underPlain)->parentId.has_value()) << "a parent without an Entity";
  // An object without an Entity yields no value, as distinct from an empty id.
  EXPECT_EQ(Entity::GetEntityId(plain), std::nullopt);
  EXPECT_EQ(Tessel::EntityIdExtensions::GetId(root->sceneObject()), "root");
}

TEST_F(Entities, SaveThenSetRestoresWorldPlacementUnderARotatedParent) {
  Entity* parent = MakeEntity("Parent", "parent");
  // The parent is moved and turned so that the child's world and local placement differ. A record
  // of local values would not show the position {1, 2, 3} checked below.
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  Entity* e = MakeEntity("Child", "child");
  e->transform().SetParent(&parent->transform());
  e->transform().SetPosition({1, 2, 3});
  e->transform().SetEulerAngles({10, 200, 30});
  e->transform().SetLocalScale({2, 3, 4});

  std::unique_ptr<Tessel::ComponentData> saved = e->GetSaveData();
  const auto& data = static_cast<const Entity::Data&>(*saved);
  EXPECT_TRUE(engine::ApproxEqual(data.position, engine::Vec3{1, 2, 3}));
  // Saved angles are expected in the range from 0 up to but not including 360, so a turn of -10
  // degrees has to be stored as 350.
  for (float angle : {data.rotation.x, data.rotation.y, data.rotation.z}) {
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
  }
  const engine::Quat rotation = e->transform().Rotation();

  // Overwrites position, rotation and scale, so that the checks after SetSaveData can pass only if
  // each was really restored.
  e->transform().SetPosition({-5, -5, -5});
  e->transform().SetEulerAngles({0, 0, 0});
  e->transform().SetLocalScale({1, 1, 1});
  e->SetSaveData(*saved);
  EXPECT_TRUE(engine::ApproxEqual(e->transform().Position(), engine::Vec3{1, 2, 3}));
  // A quaternion and its negation describe the same rotation, so the absolute dot product is
  // compared with 1 instead of the components with each other.
  EXPECT_NEAR(std::fabs(engine::QuatDot(e->transform().Rotation(), rotation)), 1.0f, 1e-4f);
  EXPECT_EQ(e->transform().LocalScale(), (engine::Vec3{2, 3, 4}));
}

TEST_F(Entities, SetSaveDataRefusesARecordOfAnotherClass) {
  Entity* e = MakeEntity("Crate", "crate-1");
  // A bare base record has no placement fields. SetSaveData must detect this and throw, since
  // reading it as Entity::Data would be undefined behaviour.
  Tessel::ComponentData plain;
  EXPECT_THROW(e->SetSaveData(plain), std::invalid_argument);
}

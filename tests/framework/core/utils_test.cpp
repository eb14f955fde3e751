// Utilities: copies through the type registry, JSON arrays, the file walk, child search, facing,
// fading and particle colours, and the small geometry helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/content.hpp"
#include "framework/core/json_helper.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_burst.hpp"
#include "framework/core/misc_utils.hpp"
#include "framework/core/particles_extensions.hpp"
#include "framework/core/utils.hpp"
#include "tests/support/engine_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using Tessel::JsonHelper;
using Tessel::MiscUtils;
using Tessel::Utils;
using testing_support::EngineTest;
using V = std::vector<std::string>;

namespace utils_test {

// Exercises the helpers group by group, with small types declared first for the copying and JSON
// tests. The reflect blocks register those types and their fields with the registry that the
// helpers work from; two types are left out, which makes copying them fail. Tests that need scene
// objects use the engine fixture and its log, while the plain ones run without it and capture log
// messages themselves where they check them.
struct Unlisted {  // a record class nobody registered: copying a field of it fails
  int x = 0;
};

class Walker : public engine::Component {
 public:
  int speed = 1;
  Unlisted broken;
  std::string label = "?";
  engine::Ref<engine::SceneObject> target;
};

class FastWalker : public Walker {
 public:
  float boost = 0;
};

struct Tuning {
  // Makes the class polymorphic: typeid can then see the derived class, and a copy held as a
  // Tuning pointer is destroyed correctly.
  virtual ~Tuning() = default;
  int lives = 3;
  std::vector<float> speeds;
};

struct DogTuning : Tuning {
  std::string breed = "?";
};

struct NotRegistered {
  int x = 0;
};

class Tuned : public engine::Asset {
 public:
  int cookies = 0;
};

struct Pair {
  int breed = 0;
  int skin = 0;
  // Lets the JSON tests compare whole vectors of pairs.
  bool operator==(const Pair&) const = default;
};

}  // namespace utils_test

using namespace utils_test;

PAWTRAIL_REFLECT(utils_test::Walker, "UtilsTest.Walker") {
  t.Base<engine::Component>();
  t.Field("speed", &Walker::speed);
  // The field is registered though its class is not. It comes before label and target, so a copy
  // that stopped at the first failure would miss those two.
  t.Field("broken", &Walker::broken);
  t.Field("label", &Walker::label);
  t.Field("target", &Walker::target);
}
PAWTRAIL_REFLECT(utils_test::FastWalker, "UtilsTest.FastWalker") {
  // The link to the base lets a FastWalker be treated as a Walker, whose fields are therefore not
  // listed again.
  t.Base<Walker>();
  t.Field("boost", &FastWalker::boost);
}
PAWTRAIL_REFLECT(utils_test::Tuning, "UtilsTest.Tuning") {
  t.Field("lives", &Tuning::lives);
  t.Field("speeds", &Tuning::speeds);
}
PAWTRAIL_REFLECT(utils_test::DogTuning, "UtilsTest.DogTuning") {
  t.Base<Tuning>();
  t.Field("breed", &DogTuning::breed);
}
PAWTRAIL_REFLECT(utils_test::Tuned, "UtilsTest.Tuned") {
  t.Base<engine::Asset>();
  t.Field("cookies", &Tuned::cookies);
}
PAWTRAIL_REFLECT(utils_test::Pair, "UtilsTest.Pair") {
  t.Field("breed", &Pair::breed);
  t.Field("skin", &Pair::skin);
}

class Copies : public EngineTest {
 protected:
  Walker* MakeWalker() {
    engine::SceneObject* o = MakeObject("Source");
    Walker* w = o->AddComponent<Walker>();
    w->speed = 7;
    w->label = "walker";
    w->target.Reset(MakeObject("Target"));
    // Differs from the state of a newly added component, so the test can see that the enabled
    // state is copied as well.
    w->SetEnabled(false);
    return w;
  }
};

TEST_F(Copies, CopyComponentAddsTheClassWhenMissingAndCopiesEveryFieldItCan) {
  Walker* source = MakeWalker();
  engine::SceneObject* destination = MakeObject("Destination");
  Walker* copy = Utils::CopyComponent(*source, *destination);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&copy->sceneObject(), destination);
  EXPECT_EQ(destination->GetComponents<Walker>().size(), 1u);
  EXPECT_EQ(copy->speed, 7);
  EXPECT_EQ(copy->label, "walker") << "fields after the failing one are still copied";
  EXPECT_EQ(copy->target.Get(), source->target.Get()) << "references point at the same object";
  EXPECT_FALSE(copy->Enabled());
  // Only the component is copied; the object that receives it keeps its own name.
  EXPECT_EQ(destination->Name(), "Destination");
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), V{"Property broken could not be copied"});
}

TEST_F(Copies, CopyComponentOverwritesTheDestinationsComponentOfThatClassOrADerivedOne) {
  Walker* source = MakeWalker();
  engine::SceneObject* destination = MakeObject("Destination");
  // A FastWalker is also a Walker, so the copy must write into it instead of adding a second
  // component.
  FastWalker* existing = destination->AddComponent<FastWalker>();
  existing->boost = 2.5f;
  EXPECT_EQ(Utils::CopyComponent(*source, *destination), existing);
  EXPECT_EQ(destination->GetComponents<Walker>().size(), 1u);
  EXPECT_EQ(existing->speed, 7);
  EXPECT_EQ(existing->boost, 2.5f) << "fields the source's class does not have stay";
}

TEST_F(Copies, InstantiateAndCopyMakesTheInstancesOwnClassWithItsValues) {
  DogTuning source;
  source.lives = 5;
  source.speeds = {1.5f, 2.5f};
  source.breed = "Beagle";
  // The static type is now Tuning, so the copier can learn the real class only from the object
  // itself.
  const Tuning& asBase = source;
  std::unique_ptr<Tuning> copy = Utils::InstantiateAndCopyObjectValues(asBase);
  ASSERT_NE(copy, nullptr);
  // typeid applied to a reference to a polymorphic class gives the class of the object, here
  // DogTuning.
  const Tuning& made = *copy;
  ASSERT_EQ(typeid(made), typeid(DogTuning));
  EXPECT_EQ(copy->lives, 5);
  EXPECT_EQ(copy->speeds, (std::vector<float>{1.5f, 2.5f}));
  // This field exists only in the derived class; a copy made from the static type would have lost
  // it.
  EXPECT_EQ(static_cast<DogTuning&>(*copy).breed, "Beagle");

  Tuned asset;
  asset.cookies = 12;
  std::unique_ptr<Tuned> assetCopy = Utils::InstantiateAndCopyObjectValues(asset);
  ASSERT_NE(assetCopy, nullptr);
  EXPECT_EQ(assetCopy->cookies, 12);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(Copies, CopiesOfUnregisteredOrMismatchedClassesAreRefused) {
  EXPECT_EQ(Utils::InstantiateAndCopyObjectValues(NotRegistered{}), nullptr);
  DogTuning dog;
  dog.lives = 9;
  Tuning plain;
  // The cast gives both arguments the same static type, so the call compiles and the mismatch
  // shows only at run time. The refusal comes before any field is written: lives stays 3 and does
  // not become 9.
  Utils::CopyObjectValues(static_cast<const Tuning&>(dog), plain);
  EXPECT_EQ(plain.lives, 3);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error),
            (V{"InstantiateAndCopyObjectValues: the class utils_test.NotRegistered is not registered",
               "CopyObjectValues: cannot copy a UtilsTest.DogTuning into a UtilsTest.Tuning"}));
}

TEST(JsonArrays, ReadFromABareArrayAndWrittenInsideAWrapper) {
  engine::LogCapture log;
  EXPECT_EQ(JsonHelper::getJsonArray<int>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(JsonHelper::arrayToJson(std::vector<int>{1, 2, 3}), "{\"array\":[1,2,3]}");
  // The first element has an extra key, hat, which is dropped. The second has no breed, which
  // stays 0, giving {0, 4}.
  EXPECT_EQ(JsonHelper::getJsonArray<Pair>("[{\"breed\":1,\"skin\":2,\"hat\":true},{\"skin\":4}]"),
            (std::vector<Pair>{{1, 2}, {0, 4}}))
      << "unknown keys are ignored, missing ones keep the defaults";
  EXPECT_EQ(JsonHelper::arrayToJson(std::vector<Pair>{{1, 2}}), "{\"array\":[{\"breed\":1,\"skin\":2}]}");
  EXPECT_EQ(JsonHelper::arrayToJson(std::vector<std::string>{}), "{\"array\":[]}");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(JsonArrays, TextThatIsNotAnArrayOfTheClassGivesAnErrorAndNothing) {
  // 60001 arrays inside one another. A reader that recursed without a limit could exhaust the
  // stack here; this text must end in an ordinary error.
  const std::string deep = "[" + std::string(60000, '[') + std::string(60000, ']') + "]";
  // In order: cut off, empty, an object instead of an array, an element of the wrong type, a field
  // of the wrong type, a number beyond the range of a double, and nesting that is too deep.
  for (const std::string& text : {std::string("[1,2"), std::string(""), std::string("{\"a\":1}"), std::string("[\"x\"]"),
                                  std::string("[{\"breed\":\"x\"}]"), std::string("[1e400]"), deep}) {
    SCOPED_TRACE(text.substr(0, 20));
    // A new capture for each text, so the count of one error belongs to that text alone.
    engine::LogCapture log;
    EXPECT_TRUE(JsonHelper::getJsonArray<Pair>(text).empty());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    // rfind from 0 compares just the beginning, since what follows depends on the text that was
    // read.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error)[0].rfind("JsonHelper: cannot read an array of UtilsTest.Pair: ", 0), 0u);
  }
}

TEST(FileWalk, AllFilesOfAFolderComeBeforeThoseOfItsSubfoldersAndListingIsLazy) {
  namespace fs = std::filesystem;
  const std::string root = testing_support::MakeTempDir("filewalk");
  auto touch = [&](const std::string& rel) {
    // An ofstream does not create folders, so the parent has to exist first.
    fs::create_directories(fs::path(root + "/" + rel).parent_path());
    std::ofstream(root + "/" + rel) << "x";
  };
  // b.txt is created before a.txt, so the expected result also shows that files are listed by name
  // and not by age.
  for (const char* f : {"b.txt", "a.txt", "sub1/c.txt", "sub1/deep/e.txt", "sub2/d.txt", "sub3/f.txt"}) touch(f);

  V all;
  // Cuts off the root and the slash after it.
  for (const std::string& f : Utils::GetFiles(root)) all.push_back(f.substr(root.size() + 1));
  // The walk goes level by level: sub1/deep/e.txt comes after the files of sub2 and sub3, although
  // its folder lies inside sub1.
  EXPECT_EQ(all, (V{"a.txt", "b.txt", "sub1/c.txt", "sub2/d.txt", "sub3/f.txt", "sub1/deep/e.txt"}));

  // sub2 goes away after the walk has started: it is reported when reached and the walk goes on.
  engine::LogCapture log;
  Tessel::FileWalk walk = Utils::GetFiles(root);
  auto it = walk.begin();
  EXPECT_EQ(*it, root + "/a.txt");
  // Only a.txt has been read so far, so sub2 disappears before the walk opens it.
  fs::remove_all(root + "/sub2");
  V rest;
  for (++it; it != walk.end(); ++it) rest.push_back(it->substr(root.size() + 1));
  // Just sub2/d.txt is lost; the order of the others is unchanged.
  EXPECT_EQ(rest, (V{"b.txt", "sub1/c.txt", "sub3/f.txt", "sub1/deep/e.txt"}));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_NE(log.Messages(engine::LogLevel::Error)[0].find("sub2"), std::string::npos);

  // A default-constructed iterator stands for the end, so a missing root gives an empty walk.
  EXPECT_TRUE(Utils::GetFiles(root + "/missing").begin() == Tessel::FileWalk::Iterator());
  fs::remove_all(root);
}

class SceneHelpers : public EngineTest {};

TEST_F(SceneHelpers, FirstChildOrDefaultSearchesDepthFirstInPreOrder) {
  engine::SceneObject* root = MakeObject("root");
  engine::SceneObject* first = MakeObject("first");
  engine::SceneObject* grandchild = MakeObject("match");
  engine::SceneObject* second = MakeObject("match");
  first->transform().SetParent(&root->transform());
  grandchild->transform().SetParent(&first->transform());
  second->transform().SetParent(&root->transform());
  // Builds a predicate for one name; the lambda keeps just the pointer, which is fine for the
  // string literals passed here.
  auto named = [](const char* name) { return [name](engine::Transform& t) { return t.sceneObject().Name() == name; }; };

  // Two objects carry this name. Depth first goes into first and meets the grandchild; a search
  // level by level would have returned second, which is nearer the root.
  EXPECT_EQ(MiscUtils::FirstChildOrDefault(root->transform(), named("match")), &grandchild->transform());
  EXPECT_EQ(MiscUtils::FirstChildOrDefault(root->transform(), named("root")), nullptr) << "the parent itself is not searched";
  EXPECT_EQ(MiscUtils::FirstChildOrDefault(second->transform(), named("match")), nullptr) << "no children";
}

TEST_F(SceneHelpers, IsFacingComparesTheCosineOfTheAngleToTheTarget) {
  engine::Transform& t = MakeObject("obstacle")->transform();
  // The targets below are positions, not directions: seen from (1, 0, 1), the point (1, 0, 6) lies
  // 5 units along +z, which is where an unrotated transform faces.
  t.SetPosition({1, 0, 1});
  struct Case {
    engine::Vec3 target;
    float cosine;
    bool facing;
  };
  // The helper compares the cosine between forward and the direction to the target with the limit.
  // For (6, 0, 6) the offset is (5, 0, 5), so the cosine is 5 / 7.07 = 0.707, which passes 0.6 and
  // fails 0.88.
  const Case cases[] = {
      {{1, 0, 6}, 0.88f, true},   // straight ahead
      {{6, 0, 6}, 0.6f, true},    // 45 degrees: cosine 0.707
      {{6, 0, 6}, 0.88f, false},
      {{6, 0, 1}, 0.0f, true},    // 90 degrees: cosine 0, "at least"
      {{6, 0, 1}, 0.6f, false},
      {{1, 0, -4}, 0.0f, false},  // behind
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.target.x << "," << k.target.z << " at " << k.cosine);
    EXPECT_EQ(MiscUtils::IsFacing(t, k.target, k.cosine), k.facing);
  }
  // A quarter turn swaps the results: (6, 0, 1) is now straight ahead with cosine 1, while (1, 0,
  // 6) is at the side with cosine 0.
  t.SetEulerAngles({0, 90, 0});  // now facing +x
  EXPECT_TRUE(MiscUtils::IsFacing(t, {6, 0, 1}, 0.88f));
  EXPECT_FALSE(MiscUtils::IsFacing(t, {1, 0, 6}, 0.6f));
}

TEST_F(SceneHelpers, CentroidIsTheMeanOfWorldPositions) {
  engine::SceneObject* parent = MakeObject("parent");
  parent->transform().SetPosition({0, 0, 3});
  engine::SceneObject* child = MakeObject("child");
  // With false the child keeps its local position of zero and so moves to its parent's place, (0,
  // 0, 3) in the world.
  child->transform().SetParent(&parent->transform(), false);
  engine::SceneObject* a = MakeObject("a");
  engine::SceneObject* b = MakeObject("b");
  b->transform().SetPosition({3, 6, 0});
  // The world positions (0, 0, 0), (3, 6, 0) and (0, 0, 3) add up to (3, 6, 3), and a third of
  // that is (1, 2, 1). With local positions z would come out as 0.
  const engine::Vec3 c = Utils::CalculateTransformsCentroid({&a->transform(), &b->transform(), &child->transform()});
  EXPECT_FLOAT_EQ(c.x, 1);
  EXPECT_FLOAT_EQ(c.y, 2);
  EXPECT_FLOAT_EQ(c.z, 1);
  // An empty list gives the zero vector and an error instead of a division by zero.
  EXPECT_EQ(Utils::CalculateTransformsCentroid({}), engine::Vec3{});
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), V{"CalculateTransformsCentroid: no transforms"});
}

// The float "_Alpha" outweighs the colour's alpha where a surface has it, so a fade must set both.
TEST_F(SceneHelpers, SetAlphaFadesBothTheColourAndTheAlphaFloat) {
  const struct {
    const char* name;
    float colourAlpha;
    bool hasAlphaFloat;
  } cases[] = {{"colour only", 1, false}, {"authored _Alpha", 1, true}, {"half faded", 0.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* renderer = MakeObject("Cookie")->AddComponent<engine::MeshRenderer>();
    renderer->material.color = {0.2f, 0.4f, 0.6f, c.colourAlpha};
    if (c.hasAlphaFloat) renderer->material.SetFloat("_Alpha", c.colourAlpha);

    Utils::SetAlpha(renderer->material, 0.25f);
    EXPECT_EQ(renderer->material.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // Expected in the colour-only case too, where the test never set this float.
    EXPECT_FLOAT_EQ(renderer->material.GetFloat("_Alpha", -1), 0.25f);
    EXPECT_FLOAT_EQ(renderer->material.Opacity(), 0.25f);
    EXPECT_TRUE(renderer->material.IsTransparent());
    // Full alpha must make the material opaque again, so a fade can be undone.
    Utils::SetAlpha(renderer->material, 1);
    EXPECT_FALSE(renderer->material.IsTransparent());
  }
}

TEST_F(SceneHelpers, SetColorGivesLiveAndLaterParticlesOneStartColour) {
  auto* burst = MakeObject("Sparkle")->AddComponent<engine::ParticleBurst>();
  // Particles must already be alive before the colour is set, or the first round below would not
  // test recolouring them.
  ASSERT_TRUE(burst->IsPlaying()) << "it plays when activated";
  const engine::Color gold{1, 0.8f, 0.2f, 1};
  Tessel::ParticlesExtensions::SetColor(*burst, gold);
  // The first round looks at particles that were alive when the colour was set, the second at
  // those from the Play call that ends the first round.
  for (int burstNumber : {1, 2}) {
    SCOPED_TRACE(burstNumber);
    ASSERT_FALSE(burst->Particles().empty());
    const engine::Color c = burst->ColorOf(burst->Particles().front());
    // Alpha is replaced by 1 on the compared side, so only red, green and blue are checked.
    EXPECT_EQ((engine::Color{c.r, c.g, c.b, 1}), gold);
    burst->Play();
  }
}

TEST(SmallHelpers, RotateTurnsCounterClockwiseAndRandomPicksCoverTheirRange) {
  // The angle is in degrees: (1, 0) turned by 90 becomes (0, 1). The comparison allows a small
  // error because the sine and cosine are rounded.
  const engine::Vec2 up = Utils::Rotate({1, 0}, 90);
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_NEAR(up.y, 1, 1e-6);
  const engine::Vec2 down = Utils::Rotate({0, 2}, 180);
  EXPECT_NEAR(down.x, 0, 1e-6);
  EXPECT_NEAR(down.y, -2, 1e-6);

  // A fixed seed makes the draws below the same in each run.
  engine::Random::InitState(3);
  std::set<int> signs, picks;
  std::set<bool> bools;
  // 200 draws make a gap very unlikely: one given value out of three is missed with a chance of
  // (2/3) to the power of 200.
  for (int i = 0; i < 200; ++i) {
    signs.insert(MiscUtils::RandomSign());
    bools.insert(Utils::RandomBool());
    picks.insert(MiscUtils::PickRandom(std::vector<int>{4, 5, 6}));
  }
  // Comparing the whole set also rules out any other value, such as a sign of 0.
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));
  EXPECT_EQ(bools.size(), 2u);
  EXPECT_EQ(picks, (std::set<int>{4, 5, 6}));

  engine::LogCapture log;
  // With nothing to pick, the result is the default value of the element type, 0 for int, along
  // with an error.
  EXPECT_EQ(MiscUtils::PickRandom(std::vector<int>{}), 0);
  EXPECT_EQ(log.Messages(engine::LogLevel::Error), V{"PickRandom: the list is empty"});
}

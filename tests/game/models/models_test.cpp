// The model templates under content/Resources/Models, loaded from the real content and measured
// in the scene: sizes, facing, the animation the game drives, skins, leash span and markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/animator.hpp"
#include "engine/anim/bounce.hpp"
#include "engine/anim/procedural_pose.hpp"
#include "engine/core/content.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Loads model templates from the real content and checks what ends up in the scene, not what the
// files say. Sizes and facing come from world-space vertices and part positions, looks from the
// active parts and their material colours, and movement from stepping frames after setting
// animator parameters. Parts are found by their path below the model's root, so renaming a part in
// a model breaks these tests.
struct Box {
  // Starts inside out, so the first vertex sets both corners. A model without visible meshes keeps
  // this state and reports a hugely negative size.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  Vec3 Size() const { return hi - lo; }
};

// World box of every visible mesh below `root`.
Box BoundsOf(SceneObject& root) {
  Box b;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    // Returning here skips the whole subtree, so parts that a skin hides do not widen the box.
    if (!o.ActiveInHierarchy()) return;
    for (auto* r : o.GetComponents<engine::MeshRenderer>()) {
      const engine::MeshPtr& mesh = r->GetMesh();
      if (!mesh) continue;
      const engine::Mat4 m = o.transform().LocalToWorldMatrix();
      // Every vertex is transformed, not just the corners of a local box, so the result stays
      // tight for rotated parts.
      for (const auto& v : mesh->vertices) {
        Vec3 p = m.MultiplyPoint(v.position);
        for (int k = 0; k < 3; ++k) {
          b.lo[k] = std::min(b.lo[k], p[k]);
          b.hi[k] = std::max(b.hi[k], p[k]);
        }
      }
    }
    for (auto& c : o.Children()) walk(*c);
  };
  walk(root);
  return b;
}

// Follows the path one name at a time and returns null as soon as a name is missing. If siblings
// share a name, the last one wins.
SceneObject* Find(SceneObject& root, const std::string& path) {
  SceneObject* at = &root;
  size_t from = 0;
  while (at && from <= path.size()) {
    // The last name has no slash after it, so its end is held to the path's length. For
    // "Body/Head" the ends are 4 and 9, and the next start of 10 stops the loop.
    size_t slash = std::min(path.find('/', from), path.size());
    SceneObject* next = nullptr;
    for (auto& c : at->Children())
      if (c->Name() == path.substr(from, slash - from)) next = c.get();
    at = next;
    from = slash + 1;
  }
  return at;
}

// What a skin shows: every visible part with its colour.
std::set<std::string> LookOf(SceneObject& root, const std::string& prefix = "") {
  std::set<std::string> out;
  for (auto& c : root.Children()) {
    // Checking the part's own flag is enough, because the recursion never enters a hidden parent.
    if (!c->ActiveSelf()) continue;
    const std::string path = prefix + c->Name();
    if (auto* r = c->GetComponent<engine::MeshRenderer>()) {
      const engine::Color k = r->material.color;
      // Writes an entry such as "Body/Head=255,128,0". As the entries form a set, two skins are
      // equal only if the same parts show in the same colours, whatever the order of the children.
      out.insert(path + "=" + std::to_string(int(k.r * 255)) + "," + std::to_string(int(k.g * 255)) + "," +
                 std::to_string(int(k.b * 255)));
    }
    for (auto& s : LookOf(*c, path + "/")) out.insert(s);
  }
  return out;
}

// The red skin must stay first, because the base model is compared with entry 0.
const char* const kSkins[] = {"Models/Corgi/Red", "Models/Corgi/Fawn", "Models/Corgi/Sable", "Models/Corgi/Tri"};

}  // namespace

class Models : public testing_support::EngineTest {
 protected:
  // Gives null for a template that does not load, so callers assert on the result before using it.
  SceneObject* Make(const std::string& path) {
    SceneObject* t = engine->Content().LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? engine->Instantiate(*t) : nullptr;
  }
};

TEST_F(Models, EveryModelLoadsCleanlyAndNamesItsColoursByPaletteKey) {
  const std::filesystem::path dir = engine->Content().PathOf("Resources/Models");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::string rel = std::filesystem::relative(entry.path(), engine->Content().PathOf("Resources")).string();
    // Cuts the five characters of ".json", since templates are named without their extension.
    rel = rel.substr(0, rel.size() - 5);
    // Cleared for each file, so a warning is charged to the model that caused it.
    log->Clear();
    ASSERT_NE(Make(rel), nullptr) << rel;
    EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0) << rel;
    // A hex or numeric colour would escape a palette change.
    std::ifstream in(entry.path());
    engine::Json j = engine::Json::parse(in);
    // Searches at any depth, because parts nest and a colour can sit in any of them.
    std::function<void(const engine::Json&)> scan = [&](const engine::Json& v) {
      if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
          if (it.key() == "color") {
            // The type is tested first because get<std::string> throws on a number or an array. A
            // key name passes, while "#ff0000" and [1, 0, 0] fail.
            EXPECT_TRUE(it->is_string() && it->get<std::string>()[0] != '#') << rel << ": " << it->dump();
          }
          scan(*it);
        }
      } else if (v.is_array()) {
        for (const auto& e : v) scan(e);
      }
    };
    scan(j);
  }
  // An empty or wrong folder would pass the loop without checking anything; this minimum catches
  // that.
  EXPECT_GE(files, 9);
}

TEST_F(Models, TheWalkerStandsAboutOnePointSevenFacesForwardAndWalksWithSpeed) {
  SceneObject* walker = Make("Models/Walker");
  ASSERT_NE(walker, nullptr);
  StepFrames(1);
  Box b = BoundsOf(*walker);
  EXPECT_NEAR(b.lo.y, 0, 0.02f) << "feet on the ground";
  EXPECT_NEAR(b.hi.y, 1.7f, 0.08f);
  EXPECT_LT(b.Size().x, 0.9f);
  SceneObject* eye = Find(*walker, "Body/Head/EyeL");
  SceneObject* pack = Find(*walker, "Body/Backpack");
  ASSERT_TRUE(eye && pack);
  EXPECT_GT(eye->transform().Position().z, 0.1f) << "the face looks along +z";
  EXPECT_LT(pack->transform().Position().z, -0.1f);
  auto* shadow = walker->GetComponent<engine::BlobShadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->onFeet) << "the shadow follows a raised pavement";

  auto* animator = walker->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->HasParameter("Speed"));
  EXPECT_TRUE(animator->HasParameter("die"));
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  SceneObject* leg = Find(*walker, "Body/LegL");
  ASSERT_NE(leg, nullptr);
  animator->SetFloat("Speed", 5);
  float widest = 0;
  // Keeps the widest angle over 40 frames, because a swinging leg passes through its rest position
  // and a single frame could show almost none.
  for (int i = 0; i < 40; ++i) {
    StepFrames(1);
    widest = std::max(widest, engine::Quat::Angle(engine::Quat::Identity(), leg->transform().LocalRotation()));
  }
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  EXPECT_GT(widest, 20.0f) << "the legs stride";
  // Speed goes back to 0 first, so the walk is seen to end and the trigger is then fired from
  // Idle.
  animator->SetFloat("Speed", 0);
  StepFrames(30);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetTrigger("die");
  StepFrames(90);
  EXPECT_EQ(animator->CurrentStateName(), "Die");
}

TEST_F(Models, EveryCorgiSkinHasTheDogsSizeAHeadBoneAndTheDogsAnimation) {
  std::vector<std::set<std::string>> looks;
  for (const char* skin : kSkins) {
    SceneObject* dog = Make(skin);
    ASSERT_NE(dog, nullptr) << skin;
    StepFrames(1);
    // Measured before Speed is set below, since a stride could change the length and height.
    Box b = BoundsOf(*dog);
    EXPECT_NEAR(b.lo.y, 0, 0.02f) << skin;
    EXPECT_NEAR(b.hi.y, 0.65f, 0.07f) << skin << ": about 0.6 tall, ears included";
    EXPECT_NEAR(b.Size().z, 0.9f, 0.06f) << skin;
    EXPECT_NEAR((b.lo.z + b.hi.z) / 2, 0, 0.06f) << skin << ": centred on its origin";
    EXPECT_LT(b.Size().x, 0.5f) << skin;
    SceneObject* head = Find(*dog, "Body/Head");
    SceneObject* nose = Find(*dog, "Body/Head/Nose");
    ASSERT_TRUE(head && nose) << skin;
    EXPECT_GT(nose->transform().Position().z, 0.4f) << skin << ": the nose leads along +z";
    auto* pose = dog->GetComponent<engine::ProceduralPose>();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->legs.size(), 4u);
    EXPECT_EQ(pose->tail.Get(), Find(*dog, "Body/Tail"));
    auto* shadow = dog->GetComponent<engine::BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->onFeet);
    auto* animator = dog->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* p : {"Speed", "Scare", "die"}) EXPECT_TRUE(animator->HasParameter(p)) << skin << " " << p;
    animator->SetFloat("Speed", 2.4f);
    StepFrames(20);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << skin;
    // Taken while the dog walks, which does no harm: a look holds parts and colours, not poses.
    looks.push_back(LookOf(*dog));
  }
  // Compares each pair once, six pairs for the four skins, so no two may look the same.
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) EXPECT_NE(looks[i], looks[j]) << kSkins[i] << " vs " << kSkins[j];
  SceneObject* base = Make("Models/Corgi/Base");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(LookOf(*base), looks[0]) << "the base is the red skin";
}

TEST_F(Models, TheLeashSpansOneUnitAlongZAboutItsOriginAndStretchesWithItsScale) {
  SceneObject* leash = Make("Models/Leash");
  ASSERT_NE(leash, nullptr);
  Box b = BoundsOf(*leash);
  // A length of one centred on the origin means that the z scale is the leash's length and its
  // position is the midpoint between the two ends.
  EXPECT_NEAR(b.lo.z, -0.5f, 1e-3f);
  EXPECT_NEAR(b.hi.z, 0.5f, 1e-3f);
  EXPECT_NEAR(b.lo.x + b.hi.x, 0, 1e-3f);
  EXPECT_NEAR(b.lo.y + b.hi.y, 0, 1e-3f);
  EXPECT_GT(b.Size().x, 0.05f) << "thick enough to see from the game camera";
  // 3.5 long around z = 1 must reach from -0.75 to 2.75.
  leash->transform().SetLocalScale({1, 1, 3.5f});
  leash->transform().SetPosition({2, 0.4f, 1});
  b = BoundsOf(*leash);
  EXPECT_NEAR(b.lo.z, 1 - 1.75f, 1e-3f);
  EXPECT_NEAR(b.hi.z, 1 + 1.75f, 1e-3f);
  EXPECT_LT(b.Size().x, 0.1f) << "its thickness does not stretch";
}

TEST_F(Models, TheLinkMarkBouncesBrightAboveTheDogAndTheCrumbLiesFlat) {
  SceneObject* mark = Make("Models/LinkMark");
  ASSERT_NE(mark, nullptr);
  SceneObject* pin = Find(*mark, "Pin");
  ASSERT_NE(pin, nullptr);
  ASSERT_NE(pin->GetComponent<engine::Bounce>(), nullptr);
  // Both start outside any plausible height, so the first frame replaces them. They follow the
  // pin's lowest point, whose range over 90 frames is the height of the bounce.
  float low = 10, high = -10;
  for (int i = 0; i < 90; ++i) {
    StepFrames(1);
    Box b = BoundsOf(*pin);
    low = std::min(low, b.lo.y);
    high = std::max(high, b.lo.y);
  }
  EXPECT_GT(low, 0.7f) << "clear of a dog's ears";
  EXPECT_GT(high - low, 0.1f) << "it bounces";
  // Brightness and shape, not hue, set it apart: a white centre in a dark rim reads on lawn,
  // pavement, zebra stripes and asphalt alike.
  float brightest = 0, darkest = 1;
  for (auto& part : pin->Children()) {
    auto* r = part->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    const engine::Color k = r->material.color;
    // The Rec. 709 weights, in which green counts most and blue least, so this compares perceived
    // brightness and not plain channel averages.
    const float luma = 0.2126f * k.r + 0.7152f * k.g + 0.0722f * k.b;
    // Only an unlit part may count as the bright one, because a lit part's shown brightness
    // depends on the light and not on its colour alone. The dark rim may be shaded either way.
    if (r->material.shading == engine::Shading::Unlit) brightest = std::max(brightest, luma);
    darkest = std::min(darkest, luma);
  }
  EXPECT_GT(brightest, 0.95f);
  EXPECT_LT(darkest, 0.25f);

  SceneObject* crumb = Make("Models/BreadcrumbMark");
  ASSERT_NE(crumb, nullptr);
  Box c = BoundsOf(*crumb);
  // Flat, and just above the raised squares and pavements (up to 0.09) so it is never buried.
  EXPECT_GT(c.lo.y, 0.09f);
  // Together with the lower limit this leaves a band from 0.09 to 0.15 for the whole mark.
  EXPECT_LT(c.hi.y, 0.15f);
  EXPECT_LT(c.Size().y, 0.05f);
  // The narrower side must pass too, so a thin strip would fail.
  EXPECT_GT(std::min(c.Size().x, c.Size().z), 0.2f);
}

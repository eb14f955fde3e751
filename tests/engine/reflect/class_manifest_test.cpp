// Class manifests: every class a linked library lists must be registered.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/class_manifest.hpp"

TEST(ClassManifest, TheLibrariesOfThisProgramHaveAllTheirClasses) { EXPECT_EQ(engine::MissingLinkedClasses(), ""); }

TEST(ClassManifest, AListedClassThatIsNotRegisteredIsReportedWithItsLibrary) {
  std::string report;
  {
    engine::ClassManifest partial("tests_lib", {"SceneObject", "Tests.NeverRegistered", "Tests.AlsoMissing"});
    report = engine::MissingLinkedClasses();
  }
  EXPECT_NE(report.find("tests_lib was linked without some of its object files"), std::string::npos) << report;
  EXPECT_NE(report.find("Tests.NeverRegistered, Tests.AlsoMissing."), std::string::npos) << report;
  EXPECT_EQ(report.find("SceneObject"), std::string::npos) << report;
  // The manifest is gone with its library.
  EXPECT_EQ(engine::MissingLinkedClasses(), "");
}

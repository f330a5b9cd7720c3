/*
 * Checks how ModuleBase::Create joins a control and a model through their pointer fields, and what
 * AssemblyUtility answers from the class registry. The small module classes are registered by
 * PLATFORM_CLASS, except OrphanControl, and the tests then create modules from them by type. The
 * module list is shared by the tests and not cleared between them, so they compare its size with a
 * count taken just beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/app/AssemblyUtility.h"
#include "framework/app/Control.h"
#include "framework/app/Model.h"
#include "framework/util/KeyErrors.h"
#include "platform/core/ClassRegistry.h"

namespace pairing {

class StageControl;

class StageModel : public Model {
 public:
  StageControl* control = nullptr;
};

class StageControl : public Control {
 public:
  StageModel* model = nullptr;
};

class LoneControl : public Control {};
class LoneModel : public Model {
 public:
  StageControl* other = nullptr;  // not named "control": left empty
};

class OrphanControl : public Control {};
class OrphanModel : public Model {
 public:
  OrphanControl* control = nullptr;
};

}  // namespace pairing

// Pairing goes by the registered field names, so FIELD(control) and FIELD(model) are what let a
// module find its partner. OrphanControl has no entry here, which is what makes creating an
// OrphanModel fail.
PLATFORM_CLASS(pairing::StageModel, "Pairing.StageModel", Model, FIELD(control))
PLATFORM_CLASS(pairing::StageControl, "Pairing.StageControl", Control, FIELD(model))
PLATFORM_CLASS(pairing::LoneControl, "Pairing.LoneControl", Control)
PLATFORM_CLASS(pairing::LoneModel, "Pairing.LoneModel", Model, FIELD(other))
PLATFORM_CLASS(pairing::OrphanModel, "Pairing.OrphanModel", Model, FIELD(control))

namespace {

using namespace pairing;

TEST(Pairing, ControlCreatesItsModelWhichPointsBack) {
  const std::size_t before = ModuleBase::ModuleList().size();
  StageControl& control = ModuleBase::Create<StageControl>();
  ASSERT_NE(control.model, nullptr);
  EXPECT_EQ(control.model->control, &control);
  const auto& list = ModuleBase::ModuleList();
  ASSERT_EQ(list.size(), before + 2);
  // The control is appended before its model: with 4 modules beforehand, the control lands at
  // index 4, the model at index 5 and the size becomes 6.
  EXPECT_EQ(list[before], &control);
  EXPECT_EQ(list[before + 1], control.model);
  EXPECT_EQ(&ModuleBase::Get<StageModel>(), control.model);
}

TEST(Pairing, ClassesWithoutTheFieldsStayAlone) {
  EXPECT_EQ(ModuleBase::Create<LoneModel>().other, nullptr);
  // Counted after the lone model exists, so that only the lone control can change the size.
  const std::size_t before = ModuleBase::ModuleList().size();
  ModuleBase::Create<LoneControl>();
  EXPECT_EQ(ModuleBase::ModuleList().size(), before + 1);
}

TEST(Pairing, ModelWhoseControlIsNotRegisteredFails) {
  EXPECT_THROW(ModuleBase::Create<OrphanModel>(), KeyNotFoundError);
}

TEST(AssemblyUtility, TypeNamesListConcreteClassesSorted) {
  const ClassInfo* moduleBase = ClassRegistry::Find("ModuleBase");
  ASSERT_NE(moduleBase, nullptr);
  const std::vector<std::string> names = AssemblyUtility::Instance().GetTypeNames(*moduleBase);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Other classes derived from ModuleBase may be listed as well, so only membership is checked,
  // not the whole list.
  for (const char* name : {"Pairing.LoneControl", "Pairing.LoneModel", "Pairing.OrphanModel", "Pairing.StageControl",
                           "Pairing.StageModel"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  for (const char* name : {"ModuleBase", "Control", "Model"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  // The second argument limits the search to the named assemblies, and an unknown name among them
  // adds nothing. This comparison is exact, so a further concrete Control registered under "Game"
  // in this test program would have to be added here.
  const std::vector<std::string> controls =
      AssemblyUtility::Instance().GetTypeNames(*ClassRegistry::Find("Control"), {"NoSuchModule", "Game"});
  EXPECT_EQ(controls, (std::vector<std::string>{"Pairing.LoneControl", "Pairing.StageControl"}));
  // A filter with only unknown names gives an empty list; it does not fall back to all classes.
  EXPECT_TRUE(AssemblyUtility::Instance().GetTypeNames(*moduleBase, {"NoSuchModule"}).empty());
}

TEST(AssemblyUtility, GetTypeByFullName) {
  EXPECT_EQ(AssemblyUtility::Instance().GetType("Pairing.StageModel"), ClassRegistry::Of<StageModel>());
  EXPECT_EQ(AssemblyUtility::Instance().GetType("QV.PoolManager", "Game"), ClassRegistry::Find("QV.PoolManager"));
  EXPECT_EQ(AssemblyUtility::Instance().GetType("NoSuchClass"), nullptr);
  // An unknown name gives null, but an empty one throws. The try block is used instead of
  // EXPECT_THROW so that the message can be compared too.
  try {
    AssemblyUtility::Instance().GetType("");
    FAIL() << "no exception";
  } catch (const TypeNameError& error) {
    EXPECT_STREQ(error.what(), "Type name is invalid.");
  }
}

}  // namespace

/*
 * Checks how modules register and in what order the driver calls them. Create files a module in a
 * map by exact class and in a list by creation order; the driver's calls then show in the Calls
 * log. The registry is shared by the tests and not cleared here, so each test uses module classes
 * of its own.
 */
#include "framework/app/ModuleBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/app/ModuleDriver.h"
#include "framework/util/KeyErrors.h"
#include "platform/console/Console.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

namespace modules {

class Recording : public ModuleBase {
 public:
  explicit Recording(std::string name) : name_(std::move(name)) {}
  void OnAppInit() override { Calls().push_back(name_ + ".AppInit"); }
  void OnClearScene() override { Calls().push_back(name_ + ".ClearScene"); }

 private:
  std::string name_;
};

class First : public Recording {
 public:
  First() : Recording("First") {}
};
class Second : public Recording {
 public:
  Second() : Recording("Second") {}
};
class Twice : public ModuleBase {};
class Quiet : public ModuleBase {};

}  // namespace modules

std::ptrdiff_t IndexOf(ModuleBase* module) {
  // A module not in the list gives the list's size, so it would compare as last.
  const auto& list = ModuleBase::ModuleList();
  return std::find(list.begin(), list.end(), module) - list.begin();
}

TEST(ModuleBase, RegistersByExactClassInCreationOrder) {
  auto& first = ModuleBase::Create<modules::First>();
  auto& second = ModuleBase::Create<modules::Second>();
  EXPECT_LT(IndexOf(&first), IndexOf(&second));
  EXPECT_EQ(&ModuleBase::Get<modules::First>(), &first);
  EXPECT_EQ(ModuleBase::ModuleMap().at(typeid(modules::Second)), &second);
  // A base class is never a key.
  EXPECT_FALSE(ModuleBase::ModuleMap().contains(typeid(modules::Recording)));
  // First and Second derive from Recording, but lookup does not search by base class.
  EXPECT_THROW(ModuleBase::Get<modules::Recording>(), KeyNotFoundError);

  // Cleared so the comparison sees only what the driver triggers.
  Calls().clear();
  ModuleDriver::AppInit();
  ModuleDriver::ClearScene();
  ModuleDriver::Restart();  // the default hooks do nothing
  // Each driver call reaches both modules, in creation order, before the next one begins.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"First.AppInit", "Second.AppInit", "First.ClearScene",
                                               "Second.ClearScene"}));
}

TEST(ModuleBase, SecondModuleOfOneClassLogsAndThrows) {
  ConsoleCapture capture;
  auto& kept = ModuleBase::Create<modules::Twice>();
  const std::size_t before = ModuleBase::ModuleList().size();
  EXPECT_THROW(ModuleBase::Create<modules::Twice>(), DuplicateKeyError);
  // The text holds the class's full name, so moving or renaming Twice changes it.
  EXPECT_EQ(capture.Texts(LogChannel::Error),
            std::vector<std::string>{"key exist! key:(anonymous namespace)::modules::Twice=="});
  // The map keeps the first; the list keeps both.
  EXPECT_EQ(&ModuleBase::Get<modules::Twice>(), &kept);
  ASSERT_EQ(ModuleBase::ModuleList().size(), before + 1);
  EXPECT_NE(ModuleBase::ModuleList().back(), &kept);
}

}  // namespace

// Animation controllers: boolean parameters, triggers and their history, and
// declared parameter lists.
#include "platform/animation.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Checks the parameter side of Animator: values written with setBool and setTrigger and read back.
// A trigger leaves two records, a set flag cleared by resetTrigger and a history cleared by
// clearTriggerHistory, and clearing one leaves the other alone. Animators built in code here
// declare no names and accept those they are given, while the one loaded from a scene declares
// lists and turns other names away.
class Animators : public vctest::WorldFixture {};

TEST_F(Animators, BooleansReadBackWhatWasLastSet) {
  Animator& a = make("Player").addComponent<Animator>();
  EXPECT_FALSE(a.getBool("Walking"));  // never set
  a.setBool("Walking", true);
  a.setBool("Running", false);
  a.setBool("Walking", false);
  a.setBool("Grounded", true);
  EXPECT_FALSE(a.getBool("Walking"));
  EXPECT_FALSE(a.getBool("Running"));
  EXPECT_TRUE(a.getBool("Grounded"));
  // Four calls but three names: setting Walking again overwrote its entry.
  EXPECT_EQ(a.bools().size(), 3u);
}

TEST_F(Animators, TriggersStaySetUntilResetAndEveryFiringIsRecorded) {
  Animator& tail = make("Tail").addComponent<Animator>();
  tail.setTrigger("AtaqueFrente");
  tail.setTrigger("AtaqueDireita");
  tail.setTrigger("AtaqueFrente");
  EXPECT_TRUE(tail.isTriggerSet("AtaqueFrente"));
  EXPECT_TRUE(tail.isTriggerSet("AtaqueDireita"));
  EXPECT_FALSE(tail.isTriggerSet("AtaqueEsquerda"));
  frame();
  EXPECT_TRUE(tail.isTriggerSet("AtaqueFrente"));  // nothing consumes it
  tail.resetTrigger("AtaqueFrente");
  EXPECT_FALSE(tail.isTriggerSet("AtaqueFrente"));
  // The history keeps firing order and repeats, and the reset just above took nothing out of it.
  EXPECT_EQ(tail.triggerHistory(),
            (std::vector<std::string>{"AtaqueFrente", "AtaqueDireita", "AtaqueFrente"}));
  EXPECT_EQ(tail.triggerCount("AtaqueFrente"), 2u);
  tail.clearTriggerHistory();
  EXPECT_TRUE(tail.triggerHistory().empty());
  EXPECT_TRUE(tail.isTriggerSet("AtaqueDireita"));
}

TEST_F(Animators, DeclaredParametersRejectOtherNamesWithOneWarningEach) {
  SceneLoader::loadString(world, R"({"objects": [{"name": "Player", "components": [
    {"type": "Animator", "controller": "PlayerController",
     "boolParameters": ["Walking", "Running", "Grounded"], "triggerParameters": ["Jump"]}]}]})",
                          "scene.json");
  Animator* a = world.findObject("Player")->getComponent<Animator>();
  a->setBool("Walkin", true);
  // The repeat shows that the warning comes once per name, not once per call.
  a->setBool("Walkin", true);
  // Names are case-sensitive, so "jump" is refused although "Jump" is declared.
  a->setTrigger("jump");
  a->setTrigger("Jump");
  a->setBool("Running", true);
  EXPECT_FALSE(a->getBool("Walkin"));
  EXPECT_TRUE(a->getBool("Running"));
  EXPECT_EQ(a->triggerHistory(), std::vector<std::string>{"Jump"});
  EXPECT_FALSE(a->isTriggerSet("jump"));
  EXPECT_EQ(logs.count(LogLevel::warning, "'Walkin'"), 1u);
  EXPECT_EQ(logs.count(LogLevel::warning, "'jump'"), 1u);
  EXPECT_TRUE(logs.contains("PlayerController"));
}

}  // namespace

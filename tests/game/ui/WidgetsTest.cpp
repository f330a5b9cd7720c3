// The small widgets: the stopwatch label, cube painting and the pointer logger
// through injected pointer events, the button animation and real-time particles.
#include <gtest/gtest.h>

#include "game/props/MapCube.h"
#include "game/ui/ButtonTest.h"
#include "game/ui/Draw.h"
#include "game/ui/RealTimeParticle.h"
#include "game/ui/demo_text.h"
#include "game/ui/timecount.h"
#include "game/units/Enemy.h"
#include "game/units/ParticleTimeScale.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestRuntime.h"

namespace {

// Enemy::isGo is static and the stopwatch test turns it on, so it is cleared on both sides of a
// test; otherwise later tests would start with the enemies already marching.
class WidgetsTest : public RuntimeTest {
 protected:
  WidgetsTest() { Enemy::isGo = false; }
  ~WidgetsTest() override { Enemy::isGo = false; }

  void Pointer(Vector2 at, bool down) {
    Input::InjectPointer(at, down);
    runtime->Step();
  }
};

TEST_F(WidgetsTest, TimecountShowsTheMarchTimeZeroPadded) {
  GameObject& go = GameObject::Create("Clock");
  Text& label = go.AddComponent<Text>();
  timecount& clock = go.AddComponent<timecount>();
  clock.text_timeSpend = &label;
  runtime->Step(1);
  EXPECT_EQ(clock.timeSpend, 0) << "stopped until the enemies march";

  Enemy::isGo = true;
  // The step adds 1 s, giving 65.25 s, or 1 min 5 s 250 ms. A quarter is exact in a float, so the
  // label can be compared digit for digit.
  clock.timeSpend = 64.25f;
  runtime->Step(1);
  EXPECT_EQ(label.text, "00:01:05.250");
  EXPECT_EQ(clock.minute, 1);
  EXPECT_EQ(clock.second, 5);
  EXPECT_EQ(clock.millisecond, 250);

  // This is 10858.5 s before the step and 10859.5 s after it: 3 h, 0 min, 59.5 s. The zero minutes
  // show that hours are taken out before minutes are computed.
  clock.timeSpend = 3 * 3600 + 59.5f - 1;
  runtime->Step(1);
  EXPECT_EQ(label.text, "03:00:59.500");

  Input::InjectKey(KeyCode::S, true);
  runtime->Step(1);
  // The frame lasts 1 s, yet the result is 0 and not 1, so the reset wins over that frame's own
  // advance.
  EXPECT_EQ(clock.timeSpend, 0) << "S sets it back to zero";
}

// A camera looking down +z at a red swatch and two paintable cubes.
class DrawTest : public WidgetsTest {
 protected:
  DrawTest() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<Camera>();
    swatch = &Cube("Swatch", "Color", {-2, 0, 0}, Color::red);
    first = &Cube("First", "Player", {0, 0, 0}, Color::white);
    second = &Cube("Second", "Player", {2, 0, 0}, Color::white);
    painter = &GameObject::Create("Painter").AddComponent<Draw>();
    runtime->Step();
  }
  // The tag decides the role: "Color" marks a swatch to pick from and "Player" a cube to paint.
  // Only the latter gets a MapCube, while the collider, renderer and animator are common to both.
  GameObject& Cube(const std::string& name, const std::string& tag, Vector3 at, Color color) {
    GameObject& cube = GameObject::Create(name);
    cube.SetTag(tag);
    cube.transform().SetPosition(at);
    cube.AddComponent<BoxCollider>();
    cube.AddComponent<MeshRenderer>().color = color;
    cube.AddComponent<Animator>();
    if (tag == "Player") cube.AddComponent<MapCube>();
    return cube;
  }
  // Projects the cube's centre through the test camera, so an injected pointer lands on that cube
  // whatever the screen size.
  Vector2 On(const GameObject& go) const {
    const Vector3 screen = camera->WorldToScreenPoint(go.transform().position());
    return {screen.x, screen.y};
  }
  // Counts the "Big" triggers alone, so another trigger on the same animator would not be mistaken
  // for a paint or a pick.
  static int Pops(const GameObject& go) {
    int pops = 0;
    for (const auto& fired : go.GetComponent<Animator>()->firedTriggers()) pops += fired.name == "Big";
    return pops;
  }

  Camera* camera = nullptr;
  Ref<GameObject> swatch, first, second;
  Draw* painter = nullptr;
};

TEST_F(DrawTest, PickingAColourThenDraggingPaintsEachCubeOnce) {
  Pointer(On(*first), true);
  EXPECT_EQ(first->GetComponent<MeshRenderer>()->color, Color::white) << "no colour picked yet";
  // The release ends this press; without it, moving to the swatch would be a drag and pick no
  // colour.
  Pointer(On(*first), false);

  Pointer(On(*swatch), true);
  EXPECT_TRUE(painter->isClickColor);
  EXPECT_EQ(painter->ma, Color::red);
  // The pointer stays down from the swatch over First, Second and First again. Coming back to
  // First must neither repaint it nor fire its animation a second time.
  Pointer(On(*first), true);
  Pointer(On(*second), true);
  Pointer(On(*first), true);
  Pointer(On(*first), false);
  runtime->Step();

  for (const GameObject* cube : {first.Get(), second.Get()}) {
    EXPECT_EQ(cube->GetComponent<MeshRenderer>()->color, Color::red) << cube->name();
    EXPECT_EQ(cube->GetComponent<MapCube>()->_cubeMaterial, Color::red);
    EXPECT_EQ(Pops(*cube), 1) << cube->name() << " is painted once";
  }
  EXPECT_EQ(Pops(*swatch), 1);
  // First is under the pressed pointer in three frames: the press before any colour was picked and
  // the two passes of the drag.
  EXPECT_GE(console.Count(LogChannel::Info, "click object name is First"), 3);
}

TEST_F(DrawTest, ASwatchIsPickedOnlyWhenThePressStartsOnIt) {
  Pointer(On(*first), true);
  // The pointer was never released, so it reaches the swatch as part of a drag that began on
  // First.
  Pointer(On(*swatch), true);
  EXPECT_FALSE(painter->isClickColor);
  EXPECT_EQ(painter->mapCube, nullptr) << "the swatch carries no MapCube";
}

TEST_F(WidgetsTest, DemoTextLogsPointerEventsAndMovesToTheCentroid) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& element = GameObject::Create("Label");
  RectTransform::Of(element).SetParent(&canvas.transform(), false);
  RectTransform::Of(element).SetSizeDelta({200, 200});
  element.AddComponent<Image>();
  demo_text& demo = element.AddComponent<demo_text>();
  runtime->Step();
  // A hover, a press and a release, a frame each, so that enter, down and up are logged once
  // apiece.
  Pointer({540, 960}, false);
  Pointer({540, 960}, true);
  Pointer({540, 960}, false);
  EXPECT_EQ(Errors("OnPointerEnter"), 1);
  EXPECT_EQ(Errors("OnPointerDown"), 1);
  EXPECT_EQ(Errors("OnPointerUp"), 1);

  // The positions add up to (3, 6, 9), and divided by 3 they give (1, 2, 3). After the last point
  // is dropped the sum is (3, 6, 0), which still gives (1, 2, 0).
  for (Vector3 at : {Vector3{3, 0, 0}, Vector3{0, 6, 0}, Vector3{0, 0, 9}}) {
    GameObject& point = GameObject::Create("Point");
    point.transform().SetPosition(at);
    demo.poslist.emplace_back(point);
  }
  demo.po3 = &GameObject::Create("Centre");
  demo.Test();
  EXPECT_EQ(demo.po3->transform().position(), (Vector3{1, 2, 3}));
  demo.poslist.pop_back();
  demo.Test();
  EXPECT_EQ(demo.po3->transform().position(), (Vector3{1, 2, 0})) << "the divisor is 3 whatever the length";
}

TEST_F(WidgetsTest, ButtonTestPlaysItsAnimationOnClick) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& element = GameObject::Create("Play");
  RectTransform::Of(element).SetParent(&canvas.transform(), false);
  RectTransform::Of(element).SetSizeDelta({200, 200});
  element.AddComponent<Image>();
  element.AddComponent<Button>();
  ButtonTest& test = element.AddComponent<ButtonTest>();
  Animator& animator = element.AddComponent<Animator>();
  // Wired before the first frame, so the component has its animator by the time the click arrives.
  test.animator = &animator;
  runtime->Step();
  Pointer({540, 960}, true);
  // A click needs the release over the element as well; the press alone would not start the
  // animation.
  Pointer({540, 960}, false);
  runtime->Step();
  ASSERT_EQ(animator.firedTriggers().size(), 1u);
  EXPECT_EQ(animator.firedTriggers().front().name, "Play");
}

TEST_F(WidgetsTest, ParticlesOfAnEffectKeepRunningWhileTheGameIsPaused) {
  GameObject& effect = GameObject::Create("Effect");
  GameObject& sparks = GameObject::Create("Sparks");
  sparks.transform().SetParent(&effect.transform(), false);
  ParticleSystem& particles = sparks.AddComponent<ParticleSystem>();
  GameObject::Create("Plain").transform().SetParent(&effect.transform(), false);
  // The component sits on the parent, and info gives a RealTimeParticle to the child with a
  // ParticleSystem but not to the plain one. It is called by hand here, before any frame has run.
  effect.AddComponent<ParticleTimeScale>().info();
  ASSERT_NE(sparks.GetComponent<RealTimeParticle>(), nullptr);
  EXPECT_EQ(effect.transform().Find("Plain")->gameObject().GetComponent<RealTimeParticle>(), nullptr);
  effect.GetComponent<ParticleTimeScale>()->info();
  EXPECT_EQ(sparks.GetComponents<RealTimeParticle>().size(), 1u) << "added once";

  runtime->Step();
  Time::timeScale = 0;
  const float before = particles.time();
  // With the clock stopped, game time adds nothing, so the 0.5 s of progress must come from real
  // time.
  runtime->RunFor(0.5f);
  EXPECT_NEAR(particles.time() - before, 0.5f, 0.02f) << "advanced by real time while paused";
  EXPECT_TRUE(particles.isPlaying());
  Time::timeScale = 1;
  const float resumed = particles.time();
  runtime->RunFor(0.5f);
  // If real time were still added on top of game time, the particles would advance by about 1 s
  // here instead of 0.5 s.
  EXPECT_NEAR(particles.time() - resumed, 0.5f, 0.02f) << "game time alone once running";
}

}  // namespace

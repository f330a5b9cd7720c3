// What the renderer gathers from the scene: batches that do not grow with the
// number of objects, matrices that agree with the transforms and the camera,
// culling, layers, see-through order, poses and particles.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderMath.h"
#include "platform/render/SceneCollector.h"
#include "tests/support/TestRuntime.h"

namespace {

// Tests fill a scene, let Collect gather it into the shared frame and look at the batches,
// see-through meshes or particles of a pass; the two matrix tests ask RenderMath directly and
// compare with the transform and the camera. The constructor sets up the main camera and the
// frame's size, which must be there before the first Collect. The collector and the frame are
// reused within a test, so a later Collect replaces what an earlier one gathered.
class SceneCollectorTest : public RuntimeTest {
 protected:
  SceneCollectorTest() {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 10, -10});
    // Pitched down by 45 degrees from (0, 10, -10), the camera looks straight at the origin, about
    // 14.1 units away.
    go.transform().SetEulerAngles({45, 0, 0});
    camera = &go.AddComponent<Camera>();
    frame.width = Screen::width();
    frame.height = Screen::height();
  }

  MeshRenderer& Add(PrimitiveType shape, Vector3 position, Color color = Color::white) {
    GameObject& go = GameObject::Create("Mesh");
    go.transform().SetPosition(position);
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
    renderer.shape = shape;
    renderer.color = color;
    return renderer;
  }

  // Returns a reference into frame, so read it before collecting again. The first pass belongs to
  // the camera with the lowest depth.
  const CameraPass& Collect() {
    collector.Collect(*runtime, frame);
    EXPECT_GE(frame.passCount, 1);
    return frame.passes[0];
  }

  // The opaque list has a slot for each pairing of shape and detail, found through BatchIndex, so
  // unused slots have to be left out of the count.
  static int NonEmptyBatches(const CameraPass& pass) {
    int count = 0;
    for (const MeshBatch& batch : pass.opaque) count += batch.instances.empty() ? 0 : 1;
    return count;
  }

  Camera* camera = nullptr;
  SceneCollector collector;
  RenderFrame frame;
};

TEST_F(SceneCollectorTest, BatchesDoNotGrowWithTheNumberOfUnits) {
  for (int count : {10, 1000}) {
    // Rows of ten keep the cubes in view, as a culled one would spoil the exact count: the last of
    // 1000 is at x = 1.6, z = 19.8.
    for (int i = 0; i < count; ++i) Add(PrimitiveType::Cube, {float(i % 10) * 0.4f - 2, 0, float(i / 10) * 0.2f});
    const CameraPass& pass = Collect();
    EXPECT_EQ(NonEmptyBatches(pass), 1) << count << " cubes";
    EXPECT_EQ(pass.instanceCount(), std::size_t(count));
    // Removes this round's cubes at once, or the second round would count 1010 instead of 1000.
    // The camera has no MeshRenderer and stays.
    for (GameObject* go : runtime->LiveObjects())
      if (go->GetComponent<MeshRenderer>()) Object::DestroyImmediate(go);
  }
}

TEST_F(SceneCollectorTest, ModelMatricesAgreeWithTheTransforms) {
  MeshRenderer& parentMesh = Add(PrimitiveType::Cube, {1, 2, 3});
  Transform& parent = parentMesh.transform();
  parent.SetEulerAngles({10, 70, -20});
  // An uneven scale above a rotated child shears it, which a single position, rotation and scale
  // cannot express; the matrices of the chain have to be multiplied.
  parent.SetLocalScale({2, 1, 0.5f});
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&parent, false);
  child.transform().SetLocalPosition({0.5f, -1, 2});
  child.transform().SetLocalEulerAngles({0, -30, 15});
  child.transform().SetLocalScale({1, 3, 1});
  const glm::mat4 world = RenderMath::WorldMatrix(child.transform());
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.3f, -2, 5)}) {
    const Vector3 expected = child.transform().TransformPoint(p);
    const glm::vec4 got = world * glm::vec4(p.x, p.y, p.z, 1);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
  }
}

TEST_F(SceneCollectorTest, ProjectionLandsWhereTheCameraSaysAPointIs) {
  const glm::mat4 clip = RenderMath::ProjectionMatrix(*camera, camera->aspect()) * RenderMath::ViewMatrix(*camera);
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, 1, 4), Vector3(-4, 0, 12)}) {
    const glm::vec4 c = clip * glm::vec4(p.x, p.y, p.z, 1);
    const Vector3 screen = camera->WorldToScreenPoint(p);
    // Dividing by w gives -1..1 across the screen, and halving and shifting turns that into 0..1
    // of its width: 0 lands on the middle column.
    EXPECT_NEAR((c.x / c.w * 0.5f + 0.5f) * float(Screen::width()), screen.x, 0.05f);
    EXPECT_NEAR((c.y / c.w * 0.5f + 0.5f) * float(Screen::height()), screen.y, 0.05f);
    EXPECT_GT(c.w, 0.0f) << "in front of the camera";
  }
}

TEST_F(SceneCollectorTest, LeavesOutWhatTheCameraCannotSee) {
  Add(PrimitiveType::Sphere, {0, 0, 0});                    // in view
  Add(PrimitiveType::Sphere, {0, 10, -20});                 // behind the camera
  Add(PrimitiveType::Sphere, {200, 0, 0});                  // far to the side
  Add(PrimitiveType::Sphere, {0, 0, 5}).SetEnabled(false);  // disabled
  Add(PrimitiveType::Sphere, {0, 0, 6}).gameObject().SetActive(false);
  Add(PrimitiveType::Sphere, {1, 0, 0}, Color(1, 1, 1, 0));  // fully transparent
  // Visible in every way except its layer, so the two counts below differ by this sphere alone.
  MeshRenderer& ui = Add(PrimitiveType::Sphere, {0, 0, 1});
  ui.gameObject().SetLayer(5);
  // Clears the bit of layer 5 and leaves the others set.
  camera->cullingMask = ~(1 << 5);
  EXPECT_EQ(Collect().instanceCount(), 1u);
  camera->cullingMask = ~0;
  EXPECT_EQ(Collect().instanceCount(), 2u);
}

TEST_F(SceneCollectorTest, SmallCurvedMeshesUseCoarserDetail) {
  // Radii on the 1920-pixel-high screen: about 360, 18 and 6 pixels.
  Add(PrimitiveType::Sphere, {0, 0, 0}).transform().SetLocalScale({6, 6, 6});
  // The depth along the view is about 28.3 here, twice that of the origin. With a tenth of the
  // first sphere's radius as well, it covers a twentieth of the pixels: 360 / 20 = 18.
  Add(PrimitiveType::Sphere, {0, 0, 20}).transform().SetLocalScale({0.6f, 0.6f, 0.6f});
  Add(PrimitiveType::Sphere, {0, 0, 20}).transform().SetLocalScale({0.2f, 0.2f, 0.2f});
  Add(PrimitiveType::Cube, {0, 0, 20}).transform().SetLocalScale({0.2f, 0.2f, 0.2f});
  const CameraPass& pass = Collect();
  for (MeshDetail detail : {MeshDetail::High, MeshDetail::Low, MeshDetail::Tiny})
    EXPECT_EQ(pass.opaque[CameraPass::BatchIndex(PrimitiveType::Sphere, detail)].instances.size(), 1u) << int(detail);
  EXPECT_EQ(pass.opaque[CameraPass::BatchIndex(PrimitiveType::Cube, MeshDetail::High)].instances.size(), 1u)
      << "flat shapes have one tessellation";
}

// The nearer see-through cube is added first, so keeping the order of creation would fail. The
// blue cube has full alpha and must land in an opaque batch instead.
TEST_F(SceneCollectorTest, SeeThroughMeshesComeLastFarToNear) {
  Add(PrimitiveType::Cube, {0, 0, 0}, Color(1, 0, 0, 0.5f));
  Add(PrimitiveType::Cube, {0, 0, 8}, Color(0, 1, 0, 0.5f));
  Add(PrimitiveType::Cube, {0, 0, 4}, Color(0, 0, 1, 1));
  const CameraPass& pass = Collect();
  ASSERT_EQ(pass.transparent.size(), 2u);
  EXPECT_FLOAT_EQ(pass.transparent[0].instance.color.g, 1.0f) << "the farther one first";
  EXPECT_GT(pass.transparent[0].depth, pass.transparent[1].depth);
  EXPECT_EQ(NonEmptyBatches(pass), 1);
}

// The main camera, at depth -1, must fill the first pass and the interface camera, at depth 5, the
// second, each keeping its own clear flags.
TEST_F(SceneCollectorTest, CamerasDrawInDepthOrderWithTheirClearFlags) {
  GameObject& ui = GameObject::Create("UI Camera");
  Camera& uiCamera = ui.AddComponent<Camera>();
  uiCamera.depth = 5;
  uiCamera.clearFlags = CameraClearFlags::Depth;
  camera->depth = -1;
  Collect();
  ASSERT_EQ(frame.passCount, 2);
  EXPECT_EQ(frame.passes[0].clearFlags, CameraClearFlags::Skybox);
  EXPECT_EQ(frame.passes[1].clearFlags, CameraClearFlags::Depth);
}

TEST_F(SceneCollectorTest, AnimatorParametersPoseTheWholeUnit) {
  MeshRenderer& body = Add(PrimitiveType::Capsule, {0, 1, 0});
  Animator& animator = body.gameObject().AddComponent<Animator>();
  GameObject& head = GameObject::Create("Head");
  head.transform().SetParent(&body.transform(), false);
  head.transform().SetLocalPosition({0, 1.3f, 0});
  head.AddComponent<MeshRenderer>().shape = PrimitiveType::Sphere;
  runtime->Step();
  // Finds the head by height: the body's origin is at y = 1 and the head's near 2.3, so a limit of
  // 2 tells them apart. Column 3 of a model matrix holds its position. If no instance is that
  // high, the result is a zero matrix.
  auto headModel = [&] {
    const CameraPass& pass = Collect();
    for (const MeshBatch& batch : pass.opaque)
      for (const MeshInstance& instance : batch.instances)
        if (instance.model[3].y > 2.0f) return instance.model;
    return glm::mat4(0.0f);
  };
  const glm::mat4 rest = headModel();
  // The body's height of 1 plus the head's local 1.3.
  EXPECT_NEAR(rest[3].y, 2.3f, 1e-4f);

  animator.SetBool("IsRun", true);
  runtime->RunFrames(7);
  const glm::mat4 running = headModel();
  EXPECT_NE(running, rest) << "running leans and bobs the body and what it carries";

  // Running ends before the attack starts, so that the forward movement measured next comes from
  // the thrust.
  animator.SetBool("IsRun", false);
  animator.SetTrigger("Attack");
  runtime->RunFrames(10);
  const glm::mat4 lunging = headModel();
  EXPECT_GT(lunging[3].z, rest[3].z) << "a thrust carries the unit forward";
  runtime->RunFor(1.0f);
  // Compared exactly, without a tolerance: a finished pose may leave no trace in the matrix.
  EXPECT_EQ(headModel(), rest) << "back at rest once the attack is over";
}

TEST_F(SceneCollectorTest, LiveParticlesAreGathered) {
  GameObject& go = GameObject::Create("Gold");
  ParticleSystem& particles = go.AddComponent<ParticleSystem>();
  // Keeps the system from emitting by itself, so the count is exactly what Emit asks for.
  particles.playOnAwake = false;
  particles.startColor = Color::yellow;
  particles.Emit(12);
  const CameraPass& pass = Collect();
  ASSERT_EQ(pass.particles.size(), 12u);
  EXPECT_FLOAT_EQ(pass.particles[0].color.g, Color::yellow.g);
  // The particles are still within their system, but an inactive object must contribute none.
  go.SetActive(false);
  EXPECT_TRUE(Collect().particles.empty());
}

}  // namespace

#pragma once
// The framework's per-frame steps, run by the runtime once per frame right
// after it advances its clock: AppTime::Update, DelayManager::Update (which
// reads AppTime::deltaTime), then Log::Thread::Update (worker-thread logs).

class Runtime;

class EngineFrame {
 public:
  // Adds the steps to runtime's clock stage; returns the hook id (see Runtime::RemoveFrameHook).
  static int Attach(Runtime& runtime);
  // One frame's steps, for loops that do not run a Runtime.
  static void Step();
};

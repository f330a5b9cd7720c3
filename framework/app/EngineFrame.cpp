/*
 * Attach hooks Step into the runtime's clock stage; Step refreshes AppTime first so that the
 * delays count with this frame's time.
 */
#include "framework/app/EngineFrame.h"

#include "framework/delays/DelayManager.h"
#include "framework/log/AppTime.h"
#include "framework/log/LogThread.h"
#include "platform/core/Runtime.h"
#include "platform/core/FrameHooks.h"

int EngineFrame::Attach(Runtime& runtime) {
  return runtime.AddFrameHook(FrameStage::Clock, [](float) { Step(); }, FrameHookOrder::kEngineFrame);
}

void EngineFrame::Step() {
  AppTime::Update();
  DelayManager::Instance().Update();
  QV::Log::Thread::Update();
}

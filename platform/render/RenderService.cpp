/*
 * Draws through a renderer_ that SetRenderer can swap at run time, since the hook looks it up on
 * each call.
 */
#include "platform/render/RenderService.h"

#include "platform/render/NullRenderer.h"
#include "platform/core/FrameHooks.h"

RenderService::RenderService(Runtime& runtime) : runtime_(runtime), renderer_(std::make_unique<NullRenderer>()) {
  hook_ = runtime_.AddFrameHook(FrameStage::Render, [this](float) { renderer_->Render(runtime_); }, FrameHookOrder::kRenderScene);
}

// The hook captures this, so it must not outlive the object.
RenderService::~RenderService() { runtime_.RemoveFrameHook(hook_); }

void RenderService::SetRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

#pragma once
// Collects finished web transfers once per frame at the start of the clock
// stage, so replies that arrived are seen by this frame's Update.

#include "platform/core/Runtime.h"

class WebReplyPump final : public RuntimeService {
 public:
  explicit WebReplyPump(Runtime& runtime);
  ~WebReplyPump() override;
  WebReplyPump(const WebReplyPump&) = delete;
  WebReplyPump& operator=(const WebReplyPump&) = delete;

 private:
  Runtime& runtime_;
  int hook_ = 0;
};

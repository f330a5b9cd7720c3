#pragma once
// demo_text: logs the pointer's down, enter and up on its element to the
// console (as errors, so they stand out), and moves po3 to the centroid of
// three points.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

class demo_text : public Behaviour,
                  public IPointerDownHandler,
                  public IPointerEnterHandler,
                  public IPointerUpHandler {
 public:
  std::vector<Ref<GameObject>> poslist;
  Ref<GameObject> po3;

  // Moves po3 to the sum of poslist's positions divided by 3, whatever the
  // list's length (the centroid when it holds three points).
  void Test();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
};

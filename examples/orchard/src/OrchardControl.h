#pragma once
// OrchardControl: the game's one module. It keeps the score for the whole run
// and says so through the log when the application starts and when a round
// ends.

#include "framework/app/Control.h"

class OrchardControl : public Control {
 public:
  int spawned = 0;
  int caught = 0;
  int missed = 0;

  void OnAppInit() override;
  // One line for the round: "orchard: caught C of S apples".
  [[nodiscard]] std::string Summary() const;
  void Report() const;
};

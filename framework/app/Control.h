#pragma once
// A control module. A concrete control whose registered fields include one
// named "model" (a pointer to a concrete model class) gets a new model of that
// class when it is created: the control registers first, then its model.
//
//   class StageControl : public Control { public: StageModel* model = nullptr; };
//   PLATFORM_CLASS(StageControl, "StageControl", Control, FIELD(model))

#include "framework/app/ModuleBase.h"
#include "framework/app/ModuleField.h"

class Control : public ModuleBase {
 protected:
  Control() = default;
};

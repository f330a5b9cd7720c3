#pragma once
// A model module. A concrete model whose registered fields include one named
// "control" (a pointer to the exact class of a registered control) is given
// that control when it is created; creation throws KeyNotFoundError when no
// module of that class is registered.
//
//   class StageModel : public Model { public: StageControl* control = nullptr; };
//   PLATFORM_CLASS(StageModel, "StageModel", Model, FIELD(control))

#include "framework/app/ModuleBase.h"
#include "framework/app/ModuleField.h"

class Model : public ModuleBase {
 protected:
  Model() = default;
};

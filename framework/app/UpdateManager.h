#pragma once
// The update check of the application, which this build does not make: Init
// reports completion at once.

#include <functional>
#include <string>

#include "framework/app/SingletonMono.h"

namespace QV {

class UpdateManager : public SingletonMono<UpdateManager> {
 public:
  std::function<void()> onCompleted;
  std::function<void(float, std::string)> proccess;  // progress; never called

  // Stores both callbacks and calls onCompleted, if given, at once.
  void Init(std::function<void()> completed, std::function<void(float, std::string)> progress);
  void UnInit() {}
};

}  // namespace QV

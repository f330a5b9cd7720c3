#pragma once
// A small generic finite-state machine over a state key type T (an enumeration
// or any ordered value). The owner calls InitState(), AddState(...) for each
// state, SwitchState(key, args) to enter one and UpdateState() once per frame.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TypeName.h"
#include "framework/util/KeyErrors.h"

namespace Fsm {

// Values of any type handed to a state when it is entered.
using Args = std::vector<std::any>;

template <class T>
class StateBase;
template <class T>
class ControllerBase;

template <class T>
class IController {
 public:
  virtual ~IController() = default;
  virtual StateBase<T>* GetCurrentState() = 0;
  virtual void InitState() = 0;
  virtual StateBase<T>* GetState(T stateType) = 0;
  virtual void SwitchState(T stateType, const Args& args = {}) = 0;
  virtual void UpdateState() = 0;
};

template <class T>
class IState {
 public:
  virtual ~IState() = default;
  virtual T GetStateType() = 0;
  virtual void OnEnter(const Args& args) = 0;
  virtual void OnExit() = 0;
  virtual void OnUpdate() = 0;
};

template <class T>
class StateBase : public IState<T> {
 public:
  StateBase(T stateType_, ControllerBase<T>* controller_) : stateType(stateType_), controller(controller_) {}

  T GetStateType() final { return stateType; }
  void OnExit() override {}
  void OnUpdate() override {}
  void OnEnter(const Args&) override {}

  T stateType;
  ControllerBase<T>* controller;
};

template <class T>
class ControllerBase : public IController<T> {
 public:
  // States are shared so that the current one outlives an InitState that drops the map.
  std::map<T, std::shared_ptr<StateBase<T>>> allStates;
  std::shared_ptr<StateBase<T>> currentState;

  StateBase<T>* GetCurrentState() override { return currentState.get(); }

  // A new empty map; the current state stays current.
  void InitState() override { allStates = {}; }

  // Throws DuplicateKeyError when a state is already added under its key.
  virtual void AddState(std::shared_ptr<StateBase<T>> stateBase) {
    const T key = stateBase->GetStateType();
    if (!allStates.emplace(key, std::move(stateBase)).second) {
      throw DuplicateKeyError("a state is already added under this key in " + TypeName(typeid(*this)));
    }
  }

  // Exits the current state, then enters the one under stateType, if any: a
  // key without a state leaves no current state.
  void SwitchState(T stateType, const Args& args = {}) override {
    if (currentState) currentState->OnExit();
    const auto it = allStates.find(stateType);
    currentState = it == allStates.end() ? nullptr : it->second;
    if (currentState) currentState->OnEnter(args);
  }

  void UpdateState() override {
    if (currentState) currentState->OnUpdate();
  }

  // Throws KeyNotFoundError for a key never added.
  StateBase<T>* GetState(T stateType) final {
    const auto it = allStates.find(stateType);
    if (it == allStates.end()) throw KeyNotFoundError("no state under this key in " + TypeName(typeid(*this)));
    return it->second.get();
  }

  // The key of the current state, or T{} when there is none.
  T GetCurrrentStateType() const { return currentState ? currentState->stateType : T{}; }
};

}  // namespace Fsm

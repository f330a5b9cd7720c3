#pragma once
// Holder of the one instance of a plain class, created on first use and kept
// for the whole run. Main thread only: there is no locking.

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (_instance == nullptr) _instance = new T();
    return *_instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  // Never freed: an instance outlives every static that might still reach it at exit.
  static inline T* _instance = nullptr;
};

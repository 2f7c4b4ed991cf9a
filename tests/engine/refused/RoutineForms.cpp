// The forms a routine may take, and (REFUSED=N) those that do not compile: a lambda with captures
// as a routine, whether it is awaited or started, called in place or not.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::refused {

struct Lap : Behaviour<Lap> {
  std::string shown;

  Routine Show(std::string text) {
    co_await NextFrame();
    shown = text;
  }

  Routine Race() {
    co_await Show("lap 1");                                // a member coroutine
    co_await [](Lap& self, std::string text) -> Routine {  // no captures: what it needs is a parameter
      co_await NextFrame();
      self.shown = text;
    }(*this, "lap 2");
#if REFUSED == 1
    co_await [this]() -> Routine {
      co_await NextFrame();
      shown = "lap 3";
    }();
#endif
  }

  void Start() override {
    StartRoutine(Race());
    StartRoutine([](Lap& self) -> Routine { co_await self.Show("start"); }(*this));
#if REFUSED == 2
    StartRoutine([this]() -> Routine { co_await Show("again"); }());
#elif REFUSED == 3
    StartRoutine([this]() -> Routine { co_await Show("again"); });
#endif
  }
};

}  // namespace engine::refused

// Runtime state that a copy of its owner starts without.
#pragma once

namespace engine {

/// Wraps a component's runtime state (live particles, a registration, a cached pose): copying the
/// component gives the copy a default-made state, so the component keeps its defaulted copy
/// constructor and every setting is copied without being listed by hand.
///
///   struct Live { std::vector<Particle> particles; bool playing = false; };
///   Fresh<Live> live_;
template <typename T>
class Fresh : public T {
 public:
  Fresh() = default;
  Fresh(const Fresh&) : T() {}
  Fresh& operator=(const Fresh&) { return *this; }
};

}  // namespace engine

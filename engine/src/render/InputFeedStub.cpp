// Stand-in for the pointer and key feed while the platform module has no input implementation in
// this tree; CMake leaves it out as soon as engine/src/platform/Input.cpp exists.
#include "engine/platform/Input.h"

namespace engine {

void Input::PushPointerDown(const glm::vec2&) {}
void Input::PushPointerMove(const glm::vec2&) {}
void Input::PushPointerUp(const glm::vec2&) {}
void Input::PushKeyDown(Key) {}
void Input::PushKeyUp(Key) {}

}  // namespace engine

/*
 * Holds two process-wide flags, focus and quitting on Escape, behind plain accessors; both start
 * true and Reset returns them to that.
 */
#include "engine/platform/Application.h"

namespace engine {

namespace {
bool hasFocus = true;
bool quitOnEscape = true;
}  // namespace

bool Application::focused() { return hasFocus; }
void Application::SetFocused(bool focused) { hasFocus = focused; }
bool Application::escapeQuits() { return quitOnEscape; }
void Application::SetEscapeQuits(bool quits) { quitOnEscape = quits; }

void Application::Reset() {
  hasFocus = true;
  quitOnEscape = true;
}

}  // namespace engine

// The interface's part of the content format: every screen and widget component of "Main".
#pragma once

namespace game {

/// Registers the level assembly's and the boot's content and the interface's components.
/// Repeating it changes nothing.
void RegisterInterfaceContent();

}  // namespace game

// The ghost's part of the content format.
#pragma once

namespace game {

/// Registers the level assembly's and the boot's content and BestRunGhost. Repeating it changes
/// nothing.
void RegisterGhostContent();

}  // namespace game

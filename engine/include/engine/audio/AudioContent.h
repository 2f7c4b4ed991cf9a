// The audio module's part of the content format.
#pragma once

namespace engine {

/// Registers AudioSource and AudioListener, and names mixer groups by their path in any mixer
/// added to Assets ("Master/Player", or a unique end of it such as "Player"). Clips and mixers are
/// the game's: it adds them to Assets by name.
void RegisterAudioContent();

}  // namespace engine

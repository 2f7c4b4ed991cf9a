// The video module's part of the content format.
#pragma once

namespace engine {

/// Registers VideoPlayer.
void RegisterVideoContent();

}  // namespace engine

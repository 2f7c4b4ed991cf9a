/*
 * Turns command-line options into audio settings and opens the audio system with them. StartAudio
 * fetches the service from the engine, then calls Open, which discards the output and voices of an
 * earlier opening.
 */
#include "engine/audio/AudioOptions.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"

namespace engine {

AudioOptions AudioOptions::FromCommandLine() {
  AudioOptions options;
  // Screenshot runs, like headless ones, go by the virtual clock and are heard by nobody.
  options.headless = Options::Has("headless") || Options::Has("screenshot");
  options.wavPath = Options::Get("audio-out");
  // An unknown value only logs a warning and leaves options.output at its default, just as "auto"
  // does.
  const std::string choice = Options::Get("audio", "auto");
  if (choice == "none")
    options.output = AudioOutputChoice::None;
  else if (choice == "loopback")
    options.output = AudioOutputChoice::Loopback;
  else if (choice == "device")
    options.output = AudioOutputChoice::Device;
  else if (choice != "auto")
    LogWarning("audio: unknown --audio \"", choice, "\"; choosing the output automatically");
  return options;
}

AudioSystem& StartAudio(const AudioOptions& options) { return StartAudio(options, Engine::Get()); }

AudioSystem& StartAudio(const AudioOptions& options, Engine& engine) {
  // Service is fetched before Open because the system needs its engine first.
  AudioSystem& system = engine.Service<AudioSystem>();
  system.Open(options);
  return system;
}

}  // namespace engine

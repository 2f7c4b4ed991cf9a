// How the game's sound goes out, chosen once at start-up: a sound card, the frame-clock mixer, or none.
#pragma once

#include <string>

namespace engine {

class AudioSystem;
class Engine;

/// Which output to open. Auto is what players get; the others are for tests and troubleshooting.
enum class AudioOutputChoice {
  Auto,      ///< the sound card; the frame-clock mixer when it won't open, or headless, or capturing
  None,      ///< silent; playback is only timed
  Loopback,  ///< always the frame-clock mixer (deterministic, heard only through a capture)
  Device,    ///< the sound card or nothing (still the frame-clock mixer when headless or capturing)
};

/// Start-up settings of the audio output.
struct AudioOptions {
  /// A headless run: never opens a sound card, mixes on the virtual clock instead.
  bool headless = false;
  /// When not empty, everything the mix renders goes to this wave file (16-bit stereo, 48 kHz),
  /// which forces the frame-clock mixer so the file is exactly what would be heard.
  std::string wavPath;
  AudioOutputChoice output = AudioOutputChoice::Auto;

  /// From the command line: `--headless` or `--screenshot`, `--audio-out FILE.wav`, `--audio
  /// auto|none|loopback|device`. An unknown `--audio` value is logged and read as auto.
  static AudioOptions FromCommandLine();
};

/// Opens the audio output of `engine` (the current one by default) and returns its audio system.
/// Call once at start-up, after making the engine and before the first frame. Calling it again
/// closes the output and opens a new one: every sound playing then stops. Never throws and never
/// stops the game: with no output, sounds are silent and one line is logged.
/// Without this call the output opens on first use with `AudioOptions::FromCommandLine()`.
AudioSystem& StartAudio(const AudioOptions& options);
AudioSystem& StartAudio(const AudioOptions& options, Engine& engine);

}  // namespace engine

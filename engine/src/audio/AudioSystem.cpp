/*
 * Plays clips through OpenAL, either on a sound device or through a loopback mixer that renders
 * exactly as many samples as each frame lasts. StartVoice binds a clip to a voice, and Update,
 * hooked to the end of the frame, moves the listener, refreshes every voice from its owner, frees
 * what has finished and then renders. A voice that gets no device source is merely timed, so
 * playback still ends. Most entry points open the output on first use; Open may be called again
 * and starts afresh, dropping all voices and buffers.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr float kMaxPitch = 16;
// Below this a voice barely moves; the mixer would hold one sample as a DC offset, so mute it.
constexpr float kStillPitch = 1e-3f;
// Most frames handed to the loopback mixer in one call; Render loops over longer blocks.
constexpr int kRenderChunk = 4096;
// unscaledDeltaTime x rate is 799.99999999 for a 1/60 s frame at 48 kHz; round that up, not down.
constexpr double kFrameEpsilon = 1e-6;

// Our axes are x right, y up, z forward; the mixer's are right-handed with -z forward.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// A weak pointer by object id. Not a Ref: Refs copied while an Instantiate runs get collected for
// remapping, and these live in vectors that move them around.
template <typename T>
struct Weak {
  ObjectId id;
  T* object = nullptr;
  Weak() = default;
  explicit Weak(T& target) : id(target.Id()), object(&target) {}
  // The id is checked before the pointer is handed out, so a destroyed object yields null.
  T* Get() const { return Object::IsAlive(id) ? object : nullptr; }
};
}  // namespace

struct AudioSystem::Impl {
  // One sound being played. A main voice outlives its playback so its id and source can be reused;
  // a one-shot is removed once it ends.
  struct Voice {
    int id = 0;
    Weak<AudioSource> owner;
    // Shared ownership keeps the clip, and through it the cached buffer, alive while the voice
    // exists.
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    float volumeScale = 1;
    ALuint source = 0;  // 0: no device source, the voice is only timed
    bool timedPlaying = false;
    double timedPosition = 0;  // seconds into the clip
  };
  // A clip's samples as uploaded to the mixer. The weak pointer lets the clip die, which tells
  // PurgeBuffers to delete the upload.
  struct Buffer {
    uint64_t serial;
    std::weak_ptr<AudioClip> clip;
    ALuint buffer;
  };

  bool opened = false;
  Output output = Output::None;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  bool renderFloat = true;
  bool floatBuffers = false;
  int rate = 0;

  std::vector<Voice> voices;
  // Stopped sources with no buffer attached, kept for the next voice instead of being deleted.
  std::vector<ALuint> spareSources;
  std::vector<Buffer> buffers;
  std::vector<Weak<AudioListener>> listeners;
  Weak<Transform> listenerOverride;
  // Not reset by Open, so an id from before a reopening does not match a newer voice. It starts at
  // 1 because 0 means no voice.
  int nextVoiceId = 1;
  bool sourceLimitLogged = false;

  // Fraction of a sample frame left over by the last Update; it can be slightly negative after
  // rounding up.
  double carry = 0;
  int64_t rendered = 0;
  // The latest rendered block as interleaved stereo floats, overwritten by every Render.
  std::vector<float> block;
  std::vector<int16_t> shortBlock;
  WavWriter capture;

  bool OpenDevice();
  bool OpenLoopback();
  void CommonSetup();
  void Close();

  Voice* Find(int id) {
    for (Voice& voice : voices)
      if (voice.id == id) return &voice;
    return nullptr;
  }
  const Voice* Find(int id) const { return const_cast<Impl*>(this)->Find(id); }
  ALuint AcquireSource();
  void ReleaseSource(ALuint source);
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip);
  void Apply(Voice& voice, const AudioSource& owner);
  static float EffectivePitch(const AudioSource& owner);
  static bool Playing(const Voice& voice);
  const Transform* ChooseListener(Scene& scene) const;
  void UpdateListener(Scene& scene);
  void Render(int64_t frames);
  void PurgeBuffers();
};

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool AudioSystem::Impl::OpenDevice() {
  // A null name asks for the default device.
  device = alcOpenDevice(nullptr);
  if (!device) return false;
  context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // Close copes with a half-opened state: it skips a missing context and still closes the
    // device.
    Close();
    return false;
  }
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  // The device picks its own rate; kLoopbackRate stands in if it reports none.
  rate = frequency > 0 ? frequency : kLoopbackRate;
  output = Output::Device;
  CommonSetup();
  return true;
}

bool AudioSystem::Impl::OpenLoopback() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !formatSupported || !renderSamples) return false;
  device = openLoopback(nullptr);
  if (!device) return false;
  // Float is preferred. With 16-bit output, Render converts to float afterwards, so block has the
  // same form either way.
  renderFloat = formatSupported(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
  const ALCint type = renderFloat ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT;
  if (!renderFloat && !formatSupported(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    Close();
    return false;
  }
  // Plain stereo panning: head-related filtering would make captures depend on the data files
  // installed. No output limiter: its look-ahead delays everything by a millisecond, so a sound
  // stopped in one frame would still be heard at the start of the next. Overloads clip instead.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               type,
                               ALC_FREQUENCY,
                               kLoopbackRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    Close();
    return false;
  }
  rate = kLoopbackRate;
  output = Output::Loopback;
  CommonSetup();
  return true;
}

void AudioSystem::Impl::CommonSetup() {
  floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0);  // no velocities are tracked; a shift would come from frame-rate noise
  // AL keeps an error until it is read, so clear it here lest a later check blame the wrong call.
  alGetError();
}

// Also the clean-up for failed openings. The order matters: AL calls need the context current,
// sources go before the buffers attached to them, and the context goes before its device.
void AudioSystem::Impl::Close() {
  capture.Close();
  if (context) {
    for (Voice& voice : voices)
      if (voice.source) alDeleteSources(1, &voice.source);
    if (!spareSources.empty()) alDeleteSources(ALsizei(spareSources.size()), spareSources.data());
    for (Buffer& buffer : buffers) alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  // Ids still held by sources now find nothing, so those sources read as not playing and get a new
  // voice on the next Play.
  voices.clear();
  spareSources.clear();
  buffers.clear();
  if (device) alcCloseDevice(device);
  context = nullptr;
  device = nullptr;
  output = Output::None;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  // The hook captures this, so the destructor removes it before closing the output.
  hookId_ = engine_.AddHook(FramePhase::EndOfFrame, [this] { Update(engine_.time().unscaledDeltaTime); });
}

void AudioSystem::Open(const AudioOptions& options) {
  Impl& impl = *impl_;
  impl.Close();
  // Set before StartCapture below, whose EnsureOpen would otherwise call Open again without end.
  impl.opened = true;
  impl.rendered = 0;
  impl.carry = 0;
  const bool capture = !options.wavPath.empty();
  // Captures and headless runs need samples produced per frame, which a real device does not do,
  // so even an explicit Device choice falls through to loopback.
  const bool frameClock = options.headless || capture;
  switch (options.output) {
    case AudioOutputChoice::None:
      LogInfo("audio: output off; sounds are silent");
      break;
    case AudioOutputChoice::Auto:
    case AudioOutputChoice::Device:
      if (!frameClock) {
        if (impl.OpenDevice()) break;
        // Only Auto falls back to loopback; an explicit Device that fails stays silent.
        if (options.output == AudioOutputChoice::Auto && impl.OpenLoopback()) {
          LogInfo("audio: no sound device; mixing on the frame clock without output");
        } else {
          LogWarning("audio: no sound device could be opened; sounds are silent");
        }
        break;
      }
      [[fallthrough]];
    case AudioOutputChoice::Loopback:
      if (!impl.OpenLoopback())
        LogWarning("audio: the frame-clock mixer could not be opened; sounds are silent");
      break;
  }
  if (capture) StartCapture(options.wavPath);
}

void AudioSystem::EnsureOpen() const {
  // Asking what the output is counts as using it: the answer must be the one the game will get.
  if (!impl_->opened) const_cast<AudioSystem*>(this)->Open(AudioOptions::FromCommandLine());
}

AudioSystem::~AudioSystem() {
  engine_.RemoveHook(hookId_);
  impl_->Close();
}

AudioSystem::Output AudioSystem::output() const {
  EnsureOpen();
  return impl_->output;
}
int AudioSystem::sampleRate() const { return output() == Output::None ? 0 : impl_->rate; }
int64_t AudioSystem::renderedFrames() const { return impl_->rendered; }
const std::vector<float>& AudioSystem::lastBlock() const { return impl_->block; }
bool AudioSystem::capturing() const {
  EnsureOpen();
  return impl_->capture.isOpen();
}

bool AudioSystem::StartCapture(const std::string& path) {
  EnsureOpen();
  // Only the loopback path passes samples through Render; a device mixes them out of our reach.
  if (impl_->output != Output::Loopback) {
    LogWarning("audio: cannot capture to \"", path, "\" without the loopback mixer");
    return false;
  }
  return impl_->capture.Open(path, impl_->rate, kChannels);
}

void AudioSystem::StopCapture() { impl_->capture.Close(); }

// ---------------------------------------------------------------------------------------------
// Voices

ALuint AudioSystem::Impl::AcquireSource() {
  if (!context) return 0;
  if (!spareSources.empty()) {
    const ALuint source = spareSources.back();
    spareSources.pop_back();
    return source;
  }
  // Drops any stale error so the check below speaks for alGenSources alone.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!sourceLimitLogged) LogWarning("audio: out of mixer voices; extra sounds are silent");
    sourceLimitLogged = true;
    return 0;
  }
  return source;
}

void AudioSystem::Impl::ReleaseSource(ALuint source) {
  if (!source) return;
  // A source must be stopped before its buffer can be changed, and detached before PurgeBuffers
  // can delete that buffer.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  spareSources.push_back(source);
}

// Uploads a clip once and shares the buffer between all voices playing it, matched by serial.
// Returns 0 if the upload fails, leaving the voice timed only.
ALuint AudioSystem::Impl::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  for (const Buffer& buffer : buffers)
    if (buffer.serial == clip->serial()) return buffer.buffer;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const bool stereo = clip->channels() == 2;
  if (clip->format() == AudioClip::SampleFormat::Pcm16) {
    const auto& data = clip->pcm16();
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 ALsizei(data.size() * sizeof(int16_t)), clip->frequency());
  } else if (floatBuffers) {
    const auto& data = clip->pcmFloat();
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, data.data(),
                 ALsizei(data.size() * sizeof(float)), clip->frequency());
  } else {
    std::vector<int16_t> converted(clip->pcmFloat().size());
    // Without float support, samples are clamped and scaled: 1.0 and 2.0 both give 32767, and -0.5
    // gives -16384.
    for (size_t i = 0; i < converted.size(); ++i)
      converted[i] = int16_t(std::lround(std::clamp(clip->pcmFloat()[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, converted.data(),
                 ALsizei(converted.size() * sizeof(int16_t)), clip->frequency());
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers.push_back({clip->serial(), clip, buffer});
  return buffer;
}

// Source pitch times group pitch: 2 x 10 = 20 is held to 16. A negative source pitch counts as 0,
// and an infinite product falls back to 1.
float AudioSystem::Impl::EffectivePitch(const AudioSource& owner) {
  const float group = owner.outputAudioMixerGroup ? owner.outputAudioMixerGroup->EffectivePitch() : 1.0f;
  return std::clamp(Finite(std::max(0.0f, owner.pitch) * group, 1.0f), 0.0f, kMaxPitch);
}

// Copies the owner's current settings to the device source. It runs at the start and in every
// Update, so changed fields are heard from the next frame on.
void AudioSystem::Impl::Apply(Voice& voice, const AudioSource& owner) {
  if (!voice.source) return;
  const float group = owner.outputAudioMixerGroup ? owner.outputAudioMixerGroup->EffectiveVolume() : 1.0f;
  const float pitch = EffectivePitch(owner);
  // Volume 0.5 in a group at 0.5 with scale 1 gives 0.25. The group's own product already covers
  // its ancestors.
  float gain = owner.mute ? 0.0f : std::max(0.0f, owner.volume) * group * std::max(0.0f, voice.volumeScale);
  gain = Finite(gain, 0);
  if (pitch < kStillPitch) gain = 0;
  alSourcef(voice.source, AL_GAIN, gain);
  // Floored so the mixer is not handed a zero pitch; below the floor the gain is already 0.
  alSourcef(voice.source, AL_PITCH, std::max(pitch, kStillPitch));
  alSourcei(voice.source, AL_LOOPING, !voice.oneShot && owner.loop ? AL_TRUE : AL_FALSE);
  // Only mono clips are placed in space, since OpenAL plays stereo buffers without positioning
  // them.
  if (owner.spatial && voice.clip->channels() == 1) {
    ALfloat position[3];
    ToAl(owner.transform().position(), position);
    const float minDistance = std::max(0.01f, Finite(owner.minDistance, 1));
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(voice.source, AL_POSITION, position);
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, minDistance);
    // Kept from falling below the minimum: with minDistance 10 and maxDistance 5 both become 10.
    // With minimum 1, a source 4 units away plays at a quarter of its gain.
    alSourcef(voice.source, AL_MAX_DISTANCE, std::max(minDistance, Finite(owner.maxDistance, 500)));
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, 1);
  } else {
    // Sits on the listener and moves with it, with no fall-off, so distance has no effect.
    const ALfloat centre[3] = {0, 0, 0};
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(voice.source, AL_POSITION, centre);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0);
  }
}

// Starts or restarts a voice and returns its id. The caller must pass a non-null clip; reuseId is
// ignored for one-shots, so they can overlap.
int AudioSystem::StartVoice(AudioSource& owner, std::shared_ptr<AudioClip> clip, bool oneShot,
                            float volumeScale, int reuseId) {
  EnsureOpen();
  Impl& impl = *impl_;
  Impl::Voice* voice = nullptr;
  if (!oneShot && reuseId != 0) {
    voice = impl.Find(reuseId);
    // An id whose voice belongs to another source is not taken over; a new voice is made instead.
    if (voice && voice->owner.Get() != &owner) voice = nullptr;
  }
  if (!voice) {
    impl.voices.push_back({});
    // This pointer is good only until voices grows or shrinks again, which nothing below does.
    voice = &impl.voices.back();
    voice->id = impl.nextVoiceId++;
    voice->owner = Weak<AudioSource>(owner);
    voice->oneShot = oneShot;
  }
  voice->clip = std::move(clip);
  voice->volumeScale = volumeScale;
  voice->timedPosition = 0;
  // Set for every voice, though it matters only while the voice has no device source.
  voice->timedPlaying = true;

  // An empty clip gets no buffer. It is timed with length 0, so the next Update ends it even if it
  // loops.
  ALuint buffer = voice->clip->samples() > 0 ? impl.BufferFor(voice->clip) : 0;
  if (buffer && !voice->source) voice->source = impl.AcquireSource();
  if (voice->source) {
    // A reused source may still be playing its old clip, and its buffer cannot be swapped until it
    // stops.
    alSourceStop(voice->source);
    if (!buffer) {
      impl.ReleaseSource(voice->source);
      voice->source = 0;
    } else {
      alSourcei(voice->source, AL_BUFFER, ALint(buffer));
      // Applied before playing so the first samples already have the right gain, pitch and
      // position.
      impl.Apply(*voice, owner);
      alSourcePlay(voice->source);
    }
  }
  return voice->id;
}

// One-shots are erased and their sources pooled. The main voice is only silenced and keeps its id
// and source for the next Play.
void AudioSystem::StopVoices(const AudioSource& owner, bool oneShots) {
  Impl& impl = *impl_;
  std::erase_if(impl.voices, [&](Impl::Voice& voice) {
    if (voice.owner.Get() != &owner) return false;
    if (voice.oneShot && !oneShots) return false;
    if (voice.oneShot) {
      impl.ReleaseSource(voice.source);
      return true;
    }
    if (voice.source) alSourceStop(voice.source);
    voice.timedPlaying = false;
    return false;
  });
}

void AudioSystem::ReleaseVoices(const AudioSource& owner) {
  Impl& impl = *impl_;
  std::erase_if(impl.voices, [&](Impl::Voice& voice) {
    if (voice.owner.Get() != &owner) return false;
    impl.ReleaseSource(voice.source);
    return true;
  });
}

// Asks the device source if there is one, else the timer. Under loopback the state advances only
// as Render pulls samples.
bool AudioSystem::Impl::Playing(const Voice& voice) {
  if (!voice.source) return voice.timedPlaying;
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

bool AudioSystem::IsVoicePlaying(int voiceId) const {
  const Impl::Voice* voice = impl_->Find(voiceId);
  return voice && Impl::Playing(*voice);
}

float AudioSystem::VoiceTime(int voiceId) const {
  const Impl::Voice* voice = impl_->Find(voiceId);
  // A stopped or finished voice reports 0, not the place where it ended.
  if (!voice || !Impl::Playing(*voice)) return 0;
  if (!voice->source) return float(voice->timedPosition);
  ALfloat seconds = 0;
  alGetSourcef(voice->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first avoids a duplicate and moves a re-enabled listener to the end, where
  // ChooseListener looks first.
  RemoveListener(listener);
  impl_->listeners.emplace_back(listener);
}

void AudioSystem::SetListenerTransform(Transform* listener) {
  impl_->listenerOverride = listener ? Weak<Transform>(*listener) : Weak<Transform>();
}

const Transform* AudioSystem::CurrentListener() const { return impl_->ChooseListener(engine_.scene()); }

void AudioSystem::RemoveListener(AudioListener& listener) {
  std::erase_if(impl_->listeners, [&](const Weak<AudioListener>& weak) {
    AudioListener* alive = weak.Get();
    // Entries of destroyed listeners are swept out along the way.
    return !alive || alive == &listener;
  });
}

// ---------------------------------------------------------------------------------------------
// The frame

const Transform* AudioSystem::Impl::ChooseListener(Scene& scene) const {
  if (const Transform* chosen = listenerOverride.Get()) return chosen;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
    if (const AudioListener* listener = it->Get(); listener && listener->isActiveAndEnabled())
      return &listener->transform();
  // The camera module is not ours to know; its object carries the conventional tag.
  const GameObject* camera = scene.FindWithTag(AudioSystem::kMainCameraTag);
  return camera ? &camera->transform() : nullptr;
}

void AudioSystem::Impl::UpdateListener(Scene& scene) {
  // With no listener the ears sit at the origin, facing +z with +y up.
  glm::vec3 position(0), forward(0, 0, 1), up(0, 1, 0);
  if (const Transform* transform = ChooseListener(scene)) {
    position = transform->position();
    forward = transform->forward();
    up = transform->up();
  }
  ALfloat at[3], alPosition[3], alUp[3];
  ToAl(position, alPosition);
  ToAl(forward, at);
  ToAl(up, alUp);
  // OpenAL takes orientation as one array, the forward vector followed by the up vector.
  const ALfloat orientation[6] = {at[0], at[1], at[2], alUp[0], alUp[1], alUp[2]};
  alListenerfv(AL_POSITION, alPosition);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::Impl::PurgeBuffers() {
  std::erase_if(buffers, [](Buffer& buffer) {
    if (!buffer.clip.expired()) return false;
    alDeleteBuffers(1, &buffer.buffer);  // no voice holds it: voices keep their clip alive
    return true;
  });
}

// Mixes the given number of sample frames into block. Ten thousand frames take calls of 4096, 4096
// and 1808; zero leaves block empty.
void AudioSystem::Impl::Render(int64_t frames) {
  block.resize(size_t(frames) * kChannels);
  for (int64_t done = 0; done < frames;) {
    const int64_t count = std::min<int64_t>(kRenderChunk, frames - done);
    float* out = block.data() + done * kChannels;
    if (renderFloat) {
      renderSamples(device, out, ALCsizei(count));
    } else {
      shortBlock.resize(size_t(count) * kChannels);
      renderSamples(device, shortBlock.data(), ALCsizei(count));
      // Dividing by 32768 maps the lowest 16-bit value to exactly -1.
      for (size_t i = 0; i < shortBlock.size(); ++i) out[i] = float(shortBlock[i]) / 32768.0f;
    }
    done += count;
  }
  rendered += frames;
  capture.Write(block.data(), frames);
}

void AudioSystem::Update(double seconds) {
  EnsureOpen();
  Impl& impl = *impl_;
  // A negative frame time counts as none, so neither the sample count nor the timers run
  // backwards.
  seconds = std::max(0.0, seconds);
  if (impl.context) impl.UpdateListener(engine_.scene());
  // Removes voices whose owner is gone and one-shots that have ended, and refreshes the rest. This
  // comes before rendering so the block reflects this frame's settings.
  std::erase_if(impl.voices, [&](Impl::Voice& voice) {
    const AudioSource* owner = voice.owner.Get();
    const bool finishedOneShot = voice.oneShot && !Impl::Playing(voice);
    if (!owner || finishedOneShot) {
      impl.ReleaseSource(voice.source);
      return true;
    }
    impl.Apply(voice, *owner);
    return false;
  });
  // After the sweep above, because removing a voice detaches its buffer and may drop the last hold
  // on its clip.
  if (impl.context) impl.PurgeBuffers();

  if (impl.output == Output::Loopback) {
    const double exact = seconds * impl.rate + impl.carry;
    const auto frames = int64_t(std::floor(exact + kFrameEpsilon));
    // At 48 kHz, frames of 1/144 s want 333.33 samples: two blocks of 333 and then one of 334, so
    // the total does not drift.
    impl.carry = exact - double(frames);
    impl.Render(frames);
  }

  // Voices without a device source keep time so that isPlaying still ends.
  for (Impl::Voice& voice : impl.voices) {
    const AudioSource* owner = voice.owner.Get();
    // Voices with a device source are skipped because the mixer tracks their position.
    if (voice.source || !voice.timedPlaying || !owner) continue;
    // Pitch scales clip time: 0.1 s at pitch 2 advances 0.2 s, and at pitch 0 the voice stands
    // still.
    voice.timedPosition += seconds * Impl::EffectivePitch(*owner);
    const double length = double(voice.clip->samples()) / voice.clip->frequency();
    // Frame deltas add up to a hair under the clip's length; within half a sample counts as the end.
    const double halfSample = 0.5 / voice.clip->frequency();
    if (voice.timedPosition < length - halfSample) continue;
    // A loop keeps the overshoot: 2.3 s into a 2 s clip resumes at 0.3 s. A zero length must not
    // reach fmod, which would give NaN.
    if (!voice.oneShot && owner->loop && length > 0)
      voice.timedPosition = std::fmod(voice.timedPosition, length);
    else
      voice.timedPlaying = false;
  }
}

}  // namespace engine

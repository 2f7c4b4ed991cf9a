// The OpenAL extension names the audio module uses, for emscripten's OpenAL, which ships only al.h
// and alc.h. Its Web Audio implementation takes float samples in the AL_EXT_float32 formats below.
// It has no loopback device: alcIsExtensionPresent(…, "ALC_SOFT_loopback") is false there, so the
// loopback names only let the shared code compile and never reach the library.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
#define ALC_FLOAT_SOFT 0x1406
#define ALC_HRTF_SOFT 0x1992
#define ALC_OUTPUT_LIMITER_SOFT 0x199A

typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice* device, ALCsizei frequency,
                                                       ALCenum channels, ALCenum type);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);

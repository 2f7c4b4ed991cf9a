// Tracks the race benchmarks run on: the largest and the busiest of the shipped tracks, picked
// from the content as it stands, and a stress track as busy as the redesigned tracks will be.
#pragma once

#include <string>

namespace bench {

/// Falls back to this one when no shipped track has a moving hazard yet.
inline constexpr const char* kBusiestTrack = "Levels/World1/World1_Level14";
/// The code-built stress track (RegisterStressTrack).
inline constexpr const char* kStressTrack = "Levels/Bench/Stress";
inline constexpr int kStressMovingWalls = 20;

/// The World1 track whose file is the largest.
std::string LargestTrack();
/// The World1 track with the most moving hazards in its file; kBusiestTrack on a tie at the top.
std::string BusiestTrack();
/// Moving hazards (grinders, gates, sliding, bobbing and turning obstacles) a track file holds, as
/// components or as placed "Hazards/..." templates.
int MovingHazards(const std::string& track);

/// Registers kStressTrack with the current engine: kBusiestTrack with about 800 objects in all,
/// dense scenery on both sides and kStressMovingWalls walls sliding across the road.
void RegisterStressTrack();

/// 0: the busiest shipped track; 1: the stress track (registered on the way).
std::string TrackForArg(long arg);

}  // namespace bench

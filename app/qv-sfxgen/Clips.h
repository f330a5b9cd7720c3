#pragma once
// The game's sound clips, each made from tones, envelopes and noise bursts.

#include <functional>
#include <string>
#include <vector>

class Track;

struct ClipRecipe {
  std::string name;  // the file's stem, which the game plays it by
  std::function<Track()> make;
};

// Every clip the game plays.
const std::vector<ClipRecipe>& GameClips();

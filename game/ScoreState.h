#pragma once
#include "engine/GxState.h"

// The score screen: an empty screen until the score screen's own work lands (the player's death switches to it).
class ScoreState : public GxState {};

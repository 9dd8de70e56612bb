#include "game/ScoreState.h"

#include "runtime/ClassInfo.h"

RT_CLASS(ScoreState, GxState, "game.ScoreState") {}

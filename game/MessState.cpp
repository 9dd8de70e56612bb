#include "game/MessState.h"

#include "runtime/ClassInfo.h"

RT_CLASS(MessState, GxState, "game.MessState") {}

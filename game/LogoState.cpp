#include "game/LogoState.h"

#include "runtime/ClassInfo.h"

RT_CLASS(LogoState, GxState, "game.LogoState") {}

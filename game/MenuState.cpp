#include "game/MenuState.h"

#include "runtime/ClassInfo.h"

RT_CLASS(MenuState, GxState, "game.MenuState") {}

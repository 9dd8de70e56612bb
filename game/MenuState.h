#pragma once
#include "engine/GxState.h"

// The title menu: an empty screen until the menu's own work lands (the logo screen and Escape switch to it).
class MenuState : public GxState {};

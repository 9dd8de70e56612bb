#pragma once
#include "engine/GxState.h"

// The first screen. An empty state until the logo screen's own work lands.
class LogoState : public GxState {};

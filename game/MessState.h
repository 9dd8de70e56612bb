#pragma once
#include "engine/GxState.h"

// The king's talk screen: an empty screen until the talk screen's own work lands (a cleared level switches to it).
class MessState : public GxState {};

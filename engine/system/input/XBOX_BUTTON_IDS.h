#pragma once

// Button ids and axis indexes of a common game-pad layout, for GxJoystick's pressed and getAxis.
class XBOX_BUTTON_IDS {
public:
    static constexpr int A_BUTTON = 0;
    static constexpr int B_BUTTON = 1;
    static constexpr int X_BUTTON = 2;
    static constexpr int Y_BUTTON = 3;
    static constexpr int LB_BUTTON = 4;
    static constexpr int RB_BUTTON = 5;
    static constexpr int BACK_BUTTON = 6;
    static constexpr int START_BUTTON = 7;

    static constexpr int LEFT_ANALOGUE_X = 0;
    static constexpr int LEFT_ANALOGUE_Y = 1;
    static constexpr int RIGHT_ANALOGUE_X = 4;
    static constexpr int RIGHT_ANALOGUE_Y = 3;
    static constexpr int TRIGGER = 2;
};

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/GxSprite.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

class GxSound;

// Drives one sprite from the keyboard: four-way movement (instant or accelerating, with three stopping styles),
// thrust and reverse along the sprite's angle, rotation, a jump button with surface, repeat and grace-time rules, a
// fire button with a repeat rate, gravity, speed caps, a bounding rectangle and sounds. The control plug-in calls
// update once per frame, after the state's update. Times are the game's frame mark, in milliseconds.
class GxControlHandler : public rt::Object {
public:
    static constexpr int MOVEMENT_INSTANT = 0;
    static constexpr int MOVEMENT_ACCELERATES = 1;
    static constexpr int STOPPING_INSTANT = 0;
    static constexpr int STOPPING_DECELERATES = 1;
    static constexpr int STOPPING_NEVER = 2;
    static constexpr int ROTATION_INSTANT = 0;
    static constexpr int ROTATION_ACCELERATES = 1;
    static constexpr int ROTATION_STOPPING_INSTANT = 0;
    static constexpr int ROTATION_STOPPING_DECELERATES = 1;
    static constexpr int ROTATION_STOPPING_NEVER = 2;
    static constexpr int KEYMODE_PRESSED = 0;
    static constexpr int KEYMODE_JUST_DOWN = 1;
    static constexpr int KEYMODE_RELEASED = 2;

    using Callback = std::function<void()>;
    using SoundPtr = std::shared_ptr<GxSound>;

    GxControlHandler(const GxSpritePtr& Source, int MovementType, int StoppingType, bool UpdateFacing = false,
                     bool EnableArrowKeys = true);

    bool enabled = false;  // the plug-in updates the handler only while set
    GxSpritePtr entity;
    native::RectanglePtr bounds;  // the sprite's position is clamped to it
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool fire = false;
    bool altFire = false;
    bool jump = false;
    bool altJump = false;
    bool xFacing = false;  // horizontal movement also sets the sprite's facing
    bool yFacing = false;
    bool rotateAntiClockwise = false;
    bool rotateClockwise = false;
    int upMoveSpeed = 0;  // signed: up and left are negative
    int downMoveSpeed = 0;
    int leftMoveSpeed = 0;
    int rightMoveSpeed = 0;
    int thrustSpeed = 0;
    int reverseSpeed = 0;
    bool thrustEnabled = false;
    bool reverseEnabled = false;
    bool isRotating = false;
    double antiClockwiseRotationSpeed = 0;  // negative
    double clockwiseRotationSpeed = 0;
    bool enforceAngleLimits = false;  // the limits are kept for the caller; nothing applies them
    int minAngle = 0;
    int maxAngle = 0;
    bool capAngularVelocity = false;
    double xSpeedAdjust = 0;
    double ySpeedAdjust = 0;
    int gravityX = 0;
    int gravityY = 0;
    int fireRate = 0;  // milliseconds between shots
    int nextFireTime = 0;
    int lastFiredTime = 0;
    int fireKeyMode = 0;
    Callback fireCallback;  // called on every shot; a shot without one only plays the sound
    int jumpHeight = 0;
    int jumpRate = 0;  // milliseconds between jumps
    int jumpKeyMode = 0;
    int nextJumpTime = 0;
    int lastJumpTime = 0;
    int jumpFromFallTime = 0;  // a jump stays allowed this long after leaving the surface
    int extraSurfaceTime = 0;  // the end of that allowance
    int jumpSurface = 0;       // collision direction flags
    Callback jumpCallback;
    int movement = 0;
    int stopping = 0;
    int rotation = 0;
    int rotationStopping = 0;
    bool capVelocity = false;  // caps the positive side of the velocity at maxVelocity
    rt::Array hotkeys;
    std::string upKey;
    std::string downKey;
    std::string leftKey;
    std::string rightKey;
    std::string fireKey;
    std::string altFireKey;
    std::string jumpKey;
    std::string altJumpKey;
    std::string antiClockwiseKey;
    std::string clockwiseKey;
    std::string thrustKey;
    std::string reverseKey;
    SoundPtr jumpSound;
    SoundPtr fireSound;
    SoundPtr walkSound;
    SoundPtr thrustSound;
    // Set during the frame by the movement they report; cleared at the start of each update.
    bool isPressedUp = false;
    bool isPressedDown = false;
    bool isPressedLeft = false;
    bool isPressedRight = false;

    // Key presets: each sets the four direction flags and key names.
    virtual void setNumpadControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                  bool AllowRight = true);
    virtual void setDvorakSimplifiedControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                            bool AllowRight = true);
    virtual void setZQSDControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                bool AllowRight = true);
    virtual void setHJKLControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                bool AllowRight = true);
    virtual void setIJKLControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                bool AllowRight = true);
    virtual void setESDFControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                bool AllowRight = true);
    virtual void setWASDControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                bool AllowRight = true);
    virtual void setCursorControl(bool AllowUp = true, bool AllowDown = true, bool AllowLeft = true,
                                  bool AllowRight = true);
    // Each non-empty key enables its direction; empty ones leave the direction as it was.
    virtual void setCustomKeys(const std::string& CustomUpKey = "", const std::string& CustomDownKey = "",
                               const std::string& CustomLeftKey = "", const std::string& CustomRightKey = "");

    virtual void update();
    virtual bool runJump();
    virtual bool runFire();
    virtual bool moveReverse();
    virtual bool moveThrust();
    virtual bool moveClockwise();
    virtual bool moveAntiClockwise();
    virtual bool moveRight();
    virtual bool moveLeft();
    virtual bool moveDown();
    virtual bool moveUp();

    virtual void removeBounds();
    virtual void setBounds(int X, int Y, int Width, int Height);
    virtual void setJumpButton(const std::string& Key, int Keymode, int Height, int Surface, int RepeatDelay = 250,
                               int JumpFromFall = 0, Callback JumpCallback = nullptr, const std::string& AltKey = "");
    virtual void setFireButton(const std::string& Key, int Keymode, int RepeatDelay, Callback FireCallback,
                               const std::string& AltKey = "");
    // A null sound keeps the stored one.
    virtual void setSounds(const SoundPtr& Jump = nullptr, const SoundPtr& Fire = nullptr,
                           const SoundPtr& Walk = nullptr, const SoundPtr& Thrust = nullptr);
    // Hot keys are not supported: these do nothing.
    virtual bool removeHotKey(const std::string& Key);
    virtual void addHotKey(const std::string& Key, const rt::Dynamic& Callback, int Keymode);
    virtual void resetSpeeds(bool ResetX = true, bool ResetY = true);
    virtual void slowDown(double /*SlowdownX*/, double /*SlowdownY*/) {}
    virtual void speedUp(double /*SpeedUpX*/, double /*SpeedUpY*/) {}
    virtual void flipGravity();
    virtual void setGravity(int ForceX, int ForceY);
    virtual void setDeceleration(int SpeedX, int SpeedY);
    virtual void setMaximumSpeed(int SpeedX, int SpeedY, bool LimitVelocity = true);
    // An empty thrust key enables no thrust; a missing reverse key enables no reverse (an empty one does).
    virtual void setThrust(const std::optional<std::string>& ThrustKey, double ThrustSpeed,
                           const std::optional<std::string>& ReverseKey = std::nullopt, double ReverseSpeed = 0);
    virtual void setRotationKeys(bool LeftRight = true, bool UpDown = false,
                                 const std::string& CustomAntiClockwise = "", const std::string& CustomClockwise = "");
    virtual void disableRotationLimits();
    virtual void setRotationLimits(int MinAngle, int MaxAngle);
    virtual void setRotationDeceleration(double Speed);
    virtual void setMaximumRotationSpeed(double Speed, bool LimitVelocity = true);
    virtual void setRotationType(int RotationType, int StoppingType);
    virtual void setRotationSpeed(double AntiClockwiseSpeed, double ClockwiseSpeed, double SpeedMax,
                                  double DecelerationSpeed);
    virtual void setAdvancedMovementSpeed(int LeftSpeed, int RightSpeed, int UpSpeed, int DownSpeed, int SpeedMaxX,
                                          int SpeedMaxY, int DecelerationX = 0, int DecelerationY = 0);
    virtual void setStandardSpeed(int Speed, bool Acceleration = true);
    virtual void setMovementSpeed(int LeftRight, int UpDown, int SpeedMaxX, int SpeedMaxY, int DecelerationX = 0,
                                  int DecelerationY = 0);

private:
    void setKeys(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight, const char* Up, const char* Down,
                 const char* Left, const char* Right);
    static bool held(const std::string& Key);
    // The key's condition under a key mode: held, just pressed or just released; false for any other mode.
    static bool keyCondition(const std::string& Key, int Keymode);
    // Writes to the velocity under MOVEMENT_INSTANT, to the acceleration under MOVEMENT_ACCELERATES.
    void writeMotionX(double Value);
    void writeMotionY(double Value);
    void writeRotation(double Value);
    void clampLeft();
};

using GxControlHandlerPtr = std::shared_ptr<GxControlHandler>;

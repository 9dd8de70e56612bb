/*
 * Turns held keys into motion for one sprite, once per frame. The set-up methods store key names,
 * speeds, gravity and the jump and fire settings in fields. update first resets motion according
 * to the stopping and rotation-stopping types. It then applies rotation, then thrust or the four
 * direction keys, then fire and jump, caps positive velocity, and plays or stops the walk sound.
 * The movement and rotation types decide, through the writeMotion and writeRotation helpers,
 * whether a key writes velocity or acceleration. Repeat limits compare GxGame::_mark with stored
 * times scaled by GxG::timeScale.
 */
#include "engine/plugin/brontavelix/GxControlHandler.h"

#include <cmath>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxSound.h"
#include "engine/plugin/brontavelix/GxVelocity.h"
#include "engine/system/input/GxKeyboard.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

// Exposes the type constants, the switches and update by name; key names, speeds and timers are
// reachable only from native code.
RT_CLASS(GxControlHandler, void, "engine.plugin.brontavelix.GxControlHandler") {
    c.staticField("MOVEMENT_INSTANT", &GxControlHandler::MOVEMENT_INSTANT)
        .staticField("MOVEMENT_ACCELERATES", &GxControlHandler::MOVEMENT_ACCELERATES)
        .staticField("STOPPING_INSTANT", &GxControlHandler::STOPPING_INSTANT)
        .staticField("STOPPING_DECELERATES", &GxControlHandler::STOPPING_DECELERATES)
        .staticField("STOPPING_NEVER", &GxControlHandler::STOPPING_NEVER)
        .staticField("ROTATION_INSTANT", &GxControlHandler::ROTATION_INSTANT)
        .staticField("ROTATION_ACCELERATES", &GxControlHandler::ROTATION_ACCELERATES)
        .staticField("ROTATION_STOPPING_INSTANT", &GxControlHandler::ROTATION_STOPPING_INSTANT)
        .staticField("ROTATION_STOPPING_DECELERATES", &GxControlHandler::ROTATION_STOPPING_DECELERATES)
        .staticField("ROTATION_STOPPING_NEVER", &GxControlHandler::ROTATION_STOPPING_NEVER)
        .staticField("KEYMODE_PRESSED", &GxControlHandler::KEYMODE_PRESSED)
        .staticField("KEYMODE_JUST_DOWN", &GxControlHandler::KEYMODE_JUST_DOWN)
        .staticField("KEYMODE_RELEASED", &GxControlHandler::KEYMODE_RELEASED)
        .field("enabled", &GxControlHandler::enabled)
        .field("entity", &GxControlHandler::entity)
        .field("up", &GxControlHandler::up)
        .field("down", &GxControlHandler::down)
        .field("left", &GxControlHandler::left)
        .field("right", &GxControlHandler::right)
        .field("movement", &GxControlHandler::movement)
        .field("stopping", &GxControlHandler::stopping)
        .field("rotation", &GxControlHandler::rotation)
        .field("rotationStopping", &GxControlHandler::rotationStopping)
        .field("capVelocity", &GxControlHandler::capVelocity)
        .method("update", &GxControlHandler::update);
}

GxControlHandler::GxControlHandler(const GxSpritePtr& Source, int MovementType, int StoppingType, bool UpdateFacing,
                                   bool EnableArrowKeys)
    : entity(Source), movement(MovementType), stopping(StoppingType) {
    // One flag sets both axes, but each move method changes facing only along its own axis.
    xFacing = yFacing = UpdateFacing;
    rotation = ROTATION_INSTANT;
    rotationStopping = ROTATION_STOPPING_INSTANT;
    if (EnableArrowKeys) setCursorControl();
    enabled = true;
}

// ---- Keys ----

void GxControlHandler::setKeys(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight, const char* Up,
                               const char* Down, const char* Left, const char* Right) {
    // Every preset overwrites all four allow flags and all four key names, so it replaces any
    // earlier layout.
    up = AllowUp;
    down = AllowDown;
    left = AllowLeft;
    right = AllowRight;
    upKey = Up;
    downKey = Down;
    leftKey = Left;
    rightKey = Right;
}

void GxControlHandler::setNumpadControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "NUMPADEIGHT", "NUMPADTWO", "NUMPADFOUR", "NUMPADSIX");
}

void GxControlHandler::setDvorakSimplifiedControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "COMMA", "O", "A", "E");
}

void GxControlHandler::setZQSDControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "Z", "S", "Q", "D");
}

void GxControlHandler::setHJKLControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "K", "J", "H", "L");
}

void GxControlHandler::setIJKLControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "I", "K", "J", "L");
}

void GxControlHandler::setESDFControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "E", "D", "S", "F");
}

void GxControlHandler::setWASDControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "W", "S", "A", "D");
}

void GxControlHandler::setCursorControl(bool AllowUp, bool AllowDown, bool AllowLeft, bool AllowRight) {
    setKeys(AllowUp, AllowDown, AllowLeft, AllowRight, "UP", "DOWN", "LEFT", "RIGHT");
}

void GxControlHandler::setCustomKeys(const std::string& CustomUpKey, const std::string& CustomDownKey,
                                     const std::string& CustomLeftKey, const std::string& CustomRightKey) {
    // Only non-empty names are applied, and each one also enables its direction; an empty name
    // leaves that direction as it was.
    if (!CustomUpKey.empty()) {
        up = true;
        upKey = CustomUpKey;
    }
    if (!CustomDownKey.empty()) {
        down = true;
        downKey = CustomDownKey;
    }
    if (!CustomLeftKey.empty()) {
        left = true;
        leftKey = CustomLeftKey;
    }
    if (!CustomRightKey.empty()) {
        right = true;
        rightKey = CustomRightKey;
    }
}

// Gives false while no keyboard is set up.
bool GxControlHandler::held(const std::string& Key) { return GxG::keys && GxG::keys->pressed(Key); }

bool GxControlHandler::keyCondition(const std::string& Key, int Keymode) {
    if (!GxG::keys) return false;
    // An unknown mode gives false, so a bad fireKeyMode or jumpKeyMode never triggers.
    switch (Keymode) {
        case KEYMODE_PRESSED:
            return GxG::keys->pressed(Key);
        case KEYMODE_JUST_DOWN:
            return GxG::keys->justPressed(Key);
        case KEYMODE_RELEASED:
            return GxG::keys->justReleased(Key);
        default:
            return false;
    }
}

// ---- The frame ----

void GxControlHandler::update() {
    // A handler without a sprite does nothing, because every later step dereferences entity.
    if (!entity) return;
    // The pressed flags describe this frame only; the move methods set them again when their key
    // is held.
    isPressedUp = isPressedDown = isPressedLeft = isPressedRight = false;

    // Motion is reset before the keys are read, so releasing a key stops the sprite in the same
    // frame. Any other stopping type, such as STOPPING_NEVER, resets nothing, so the last written
    // motion carries on.
    if (stopping == STOPPING_INSTANT) {
        if (movement == MOVEMENT_INSTANT)
            entity->velocity->make(0, 0);
        else if (movement == MOVEMENT_ACCELERATES)
            entity->acceleration->make(0, 0);
    } else if (stopping == STOPPING_DECELERATES) {
        // With acceleration, the decelerating mode restores gravity instead of zero, which leaves
        // gravity and drag to slow the sprite.
        if (movement == MOVEMENT_INSTANT)
            entity->velocity->make(0, 0);
        else if (movement == MOVEMENT_ACCELERATES)
            entity->acceleration->make(gravityX, gravityY);
    }

    if (isRotating) {
        if (rotationStopping == ROTATION_STOPPING_INSTANT) {
            if (rotation == ROTATION_INSTANT)
                entity->angularVelocity = 0;
            else if (rotation == ROTATION_ACCELERATES)
                entity->angularAcceleration = 0;
        } else if (rotationStopping == ROTATION_STOPPING_DECELERATES && rotation == ROTATION_INSTANT) {
            entity->angularVelocity = 0;
        }
        // Anti-clockwise wins: the clockwise key is not read while the anti-clockwise key is held.
        const bool anti = moveAntiClockwise();
        const bool clock = !anti && moveClockwise();
        // With neither key held, an accelerating rotation is released here; under instant stopping
        // the spin is also set to zero.
        if (!anti && !clock && rotation == ROTATION_ACCELERATES) {
            if (rotationStopping == ROTATION_STOPPING_DECELERATES) {
                entity->angularAcceleration = 0;
            } else if (rotationStopping == ROTATION_STOPPING_INSTANT) {
                entity->angularVelocity = 0;
                entity->angularAcceleration = 0;
            }
        }
    }

    // Thrust and reverse replace the direction keys entirely. Reverse is read only when thrust is
    // off or its key is not held.
    if (thrustEnabled) {
        if (!moveThrust() && reverseEnabled) moveReverse();
    } else if (reverseEnabled) {
        moveReverse();
    } else {
        bool vertical = false;
        // Up beats down and left beats right when both keys of a pair are held, because the second
        // is tried only if the first returned false.
        if (up) vertical = moveUp();
        if (down && !vertical) moveDown();
        bool horizontal = false;
        if (left) horizontal = moveLeft();
        if (right && !horizontal) moveRight();
    }

    // Fire runs before jump; setFireButton and setJumpButton switch these on.
    if (fire) runFire();
    if (jump) runJump();

    // Only the positive side is capped.
    if (capVelocity) {
        if (entity->velocity->x > entity->maxVelocity->x) entity->velocity->x = entity->maxVelocity->x;
        if (entity->velocity->y > entity->maxVelocity->y) entity->velocity->y = entity->maxVelocity->y;
    }

    // Only horizontal motion counts as walking, so vertical or jump motion on its own stops the
    // sound.
    if (walkSound) {
        const bool walking = (movement == MOVEMENT_INSTANT && entity->velocity->x != 0) ||
                             (movement == MOVEMENT_ACCELERATES && entity->acceleration->x != 0);
        if (walking)
            walkSound->play(false);
        else
            walkSound->stop();
    }
}

// A movement type other than the two known ones writes nothing.
void GxControlHandler::writeMotionX(double Value) {
    if (movement == MOVEMENT_INSTANT)
        entity->velocity->x = Value;
    else if (movement == MOVEMENT_ACCELERATES)
        entity->acceleration->x = Value;
}

void GxControlHandler::writeMotionY(double Value) {
    if (movement == MOVEMENT_INSTANT)
        entity->velocity->y = Value;
    else if (movement == MOVEMENT_ACCELERATES)
        entity->acceleration->y = Value;
}

void GxControlHandler::writeRotation(double Value) {
    if (rotation == ROTATION_INSTANT)
        entity->angularVelocity = Value;
    else if (rotation == ROTATION_ACCELERATES)
        entity->angularAcceleration = Value;
}

// Shared by moveLeft, moveThrust and moveReverse; only the left edge is checked.
void GxControlHandler::clampLeft() {
    if (bounds && entity->x < bounds->get_left()) entity->x = bounds->get_left();
}

bool GxControlHandler::moveUp() {
    if (!held(upKey)) return false;
    isPressedUp = true;
    if (yFacing) entity->set_facing(GxObject::UP);
    // The speed setters store upMoveSpeed negated, so moving up writes a negative value.
    writeMotionY(upMoveSpeed);
    // The clamp runs after the write and changes only the position; the written motion stays.
    if (bounds && entity->y < bounds->get_top()) entity->y = bounds->get_top();
    return true;
}

bool GxControlHandler::moveDown() {
    if (!held(downKey)) return false;
    isPressedDown = true;
    if (yFacing) entity->set_facing(GxObject::DOWN);
    writeMotionY(downMoveSpeed);
    if (bounds && entity->y > bounds->get_bottom()) entity->y = bounds->get_bottom();
    return true;
}

bool GxControlHandler::moveLeft() {
    if (!held(leftKey)) return false;
    isPressedLeft = true;
    if (xFacing) entity->set_facing(GxObject::LEFT);
    writeMotionX(leftMoveSpeed);
    clampLeft();
    return true;
}

bool GxControlHandler::moveRight() {
    if (!held(rightKey)) return false;
    isPressedRight = true;
    if (xFacing) entity->set_facing(GxObject::RIGHT);
    writeMotionX(rightMoveSpeed);
    if (bounds && entity->x > bounds->get_right()) entity->x = bounds->get_right();
    return true;
}

bool GxControlHandler::moveThrust() {
    if (!held(thrustKey)) return false;
    // The angle is floored to whole degrees, then GxVelocity::velocityFromAngle turns it and
    // thrustSpeed into an x and y pair.
    const GxPointPtr v = GxVelocity::velocityFromAngle(rt::toInt(std::floor(entity->angle)), thrustSpeed);
    writeMotionX(v->x);
    writeMotionY(v->y);
    clampLeft();
    if (thrustSound) thrustSound->play(false);
    return true;
}

bool GxControlHandler::moveReverse() {
    if (!held(reverseKey)) return false;
    const GxPointPtr v = GxVelocity::velocityFromAngle(rt::toInt(std::floor(entity->angle)), reverseSpeed);
    // Reverse uses the same vector as thrust, taken at reverseSpeed and negated on both axes.
    writeMotionX(-v->x);
    writeMotionY(-v->y);
    clampLeft();
    return true;
}

bool GxControlHandler::moveClockwise() {
    if (!held(clockwiseKey)) return false;
    writeRotation(clockwiseRotationSpeed);
    return true;
}

bool GxControlHandler::moveAntiClockwise() {
    if (!held(antiClockwiseKey)) return false;
    // setRotationSpeed stores antiClockwiseRotationSpeed negated, so this writes a negative spin.
    writeRotation(antiClockwiseRotationSpeed);
    return true;
}

bool GxControlHandler::runFire() {
    if (!keyCondition(fireKey, fireKeyMode)) return false;
    const int now = GxGame::_mark;
    // A repeat delay below 1 fires on every frame in which the key condition holds.
    if (fireRate < 1) {
        lastFiredTime = now;
        if (fireCallback) fireCallback();
    } else {
        // The next shot must come strictly after nextFireTime. With fireRate 250 and timeScale 0.5
        // the gap is 500, so a shot at 1000 allows the next one at the first mark after 1500.
        if (now <= nextFireTime) return false;
        lastFiredTime = now;
        if (fireCallback) fireCallback();
        // A time scale of 0 makes the gap infinite, which the number-to-int rule turns into 0.
        nextFireTime = rt::toInt(fireRate / GxG::timeScale) + lastFiredTime;
    }
    if (fireSound) fireSound->play(true);
    return true;
}

bool GxControlHandler::runJump() {
    const int now = GxGame::_mark;
    // touching and jumpSurface are bit sets, and any bit they share counts as standing on a
    // surface.
    const bool onSurface = (entity->touching & jumpSurface) > 0;
    // This is refreshed on every frame spent on a surface, before the key test, so the grace
    // window always starts from the last grounded frame. Last grounded at 1000 with
    // jumpFromFallTime 150 gives 1150: a press at 1100 after a jump at 900 is allowed, and one at
    // 1200 is not.
    if (onSurface) extraSurfaceTime = now + jumpFromFallTime;
    if (!keyCondition(jumpKey, jumpKeyMode)) return false;
    // In the air: only within the grace time, and only when no jump happened since the surface was left.
    if (!onSurface && (extraSurfaceTime < now || extraSurfaceTime - jumpFromFallTime < lastJumpTime)) return false;
    // Unlike fire, a press exactly at nextJumpTime is allowed.
    if (now < nextJumpTime) return false;
    // The jump goes against gravity: with gravityY positive the velocity is -jumpHeight, and
    // otherwise, including with no vertical gravity, it is +jumpHeight.
    entity->velocity->y = gravityY > 0 ? -jumpHeight : jumpHeight;
    if (jumpCallback) jumpCallback();
    lastJumpTime = now;
    nextJumpTime = rt::toInt(jumpRate / GxG::timeScale) + lastJumpTime;
    if (jumpSound) jumpSound->play(true);
    return true;
}

// ---- Set-up ----

void GxControlHandler::removeBounds() { bounds = nullptr; }

void GxControlHandler::setBounds(int X, int Y, int Width, int Height) {
    // Replaces any earlier bounds; after removeBounds the move methods skip clamping.
    bounds = std::make_shared<native::Rectangle>(X, Y, Width, Height);
}

void GxControlHandler::setJumpButton(const std::string& Key, int Keymode, int Height, int Surface, int RepeatDelay,
                                     int JumpFromFall, Callback JumpCallback, const std::string& AltKey) {
    jumpKey = Key;
    jumpKeyMode = Keymode;
    jumpHeight = Height;
    jumpSurface = Surface;
    jumpRate = RepeatDelay;
    jumpFromFallTime = JumpFromFall;
    jumpCallback = std::move(JumpCallback);
    // An empty alternative key keeps the previous one.
    if (!AltKey.empty()) altJumpKey = AltKey;
    jump = true;
}

void GxControlHandler::setFireButton(const std::string& Key, int Keymode, int RepeatDelay, Callback FireCallback,
                                     const std::string& AltKey) {
    fireKey = Key;
    fireKeyMode = Keymode;
    fireRate = RepeatDelay;
    fireCallback = std::move(FireCallback);
    if (!AltKey.empty()) altFireKey = AltKey;
    fire = true;
}

void GxControlHandler::setSounds(const SoundPtr& Jump, const SoundPtr& Fire, const SoundPtr& Walk,
                                 const SoundPtr& Thrust) {
    // A null argument keeps the sound already set, so sounds can be set one at a time.
    if (Jump) jumpSound = Jump;
    if (Fire) fireSound = Fire;
    if (Walk) walkSound = Walk;
    if (Thrust) thrustSound = Thrust;
}

bool GxControlHandler::removeHotKey(const std::string& /*Key*/) { return true; }

void GxControlHandler::addHotKey(const std::string& /*Key*/, const rt::Dynamic& /*Callback*/, int /*Keymode*/) {}

void GxControlHandler::resetSpeeds(bool ResetX, bool ResetY) {
    if (ResetX) xSpeedAdjust = 0;
    if (ResetY) ySpeedAdjust = 0;
}

void GxControlHandler::flipGravity() {
    // Only non-zero axes flip, and each flipped value goes straight into the sprite's
    // acceleration; a zero axis keeps whatever acceleration it has.
    if (gravityX != 0) {
        gravityX = -gravityX;
        entity->acceleration->x = gravityX;
    }
    if (gravityY != 0) {
        gravityY = -gravityY;
        entity->acceleration->y = gravityY;
    }
}

void GxControlHandler::setGravity(int ForceX, int ForceY) {
    // Gravity is kept in fields as well as on the sprite, because update restores it under
    // STOPPING_DECELERATES and runJump reads the sign of gravityY.
    gravityX = ForceX;
    gravityY = ForceY;
    entity->acceleration->make(ForceX, ForceY);
}

void GxControlHandler::setDeceleration(int SpeedX, int SpeedY) { entity->drag->make(SpeedX, SpeedY); }

void GxControlHandler::setMaximumSpeed(int SpeedX, int SpeedY, bool LimitVelocity) {
    entity->maxVelocity->make(SpeedX, SpeedY);
    // Switches update's positive-side velocity cap on or off.
    capVelocity = LimitVelocity;
}

void GxControlHandler::setThrust(const std::optional<std::string>& ThrustKey, double ThrustSpeed,
                                 const std::optional<std::string>& ReverseKey, double ReverseSpeed) {
    // Both are cleared first, so each call replaces the previous thrust set-up.
    thrustEnabled = false;
    reverseEnabled = false;
    // Thrust needs a non-empty key, but reverse is enabled by any key that is present, even an
    // empty one. Both speeds are floored to whole numbers.
    if (ThrustKey && !ThrustKey->empty()) {
        thrustKey = *ThrustKey;
        thrustSpeed = rt::toInt(std::floor(ThrustSpeed));
        thrustEnabled = true;
    }
    if (ReverseKey) {
        reverseKey = *ReverseKey;
        reverseSpeed = rt::toInt(std::floor(ReverseSpeed));
        reverseEnabled = true;
    }
}

void GxControlHandler::setRotationKeys(bool /*LeftRight*/, bool UpDown, const std::string& CustomAntiClockwise,
                                       const std::string& CustomClockwise) {
    isRotating = true;
    rotateAntiClockwise = true;
    rotateClockwise = true;
    // The default keys depend on UpDown; the custom keys apply only when both are given.
    antiClockwiseKey = UpDown ? "UP" : "LEFT";
    clockwiseKey = UpDown ? "DOWN" : "RIGHT";
    if (!CustomAntiClockwise.empty() && !CustomClockwise.empty()) {
        antiClockwiseKey = CustomAntiClockwise;
        clockwiseKey = CustomClockwise;
    }
}

void GxControlHandler::disableRotationLimits() { enforceAngleLimits = false; }

void GxControlHandler::setRotationLimits(int MinAngle, int MaxAngle) {
    // The limits must lie in -180..180 with min not above max; otherwise this throws and the old
    // limits stay.
    if (MaxAngle < MinAngle || MinAngle < -180 || MaxAngle > 180)
        throw rt::Exception("GxControlHandler setRotationLimits: Invalid Minimum / Maximum angle");
    minAngle = MinAngle;
    maxAngle = MaxAngle;
    enforceAngleLimits = true;
}

void GxControlHandler::setRotationDeceleration(double Speed) { entity->angularDrag = Speed; }

void GxControlHandler::setMaximumRotationSpeed(double Speed, bool LimitVelocity) {
    entity->maxAngular = Speed;
    capAngularVelocity = LimitVelocity;
}

void GxControlHandler::setRotationType(int RotationType, int StoppingType) {
    rotation = RotationType;
    rotationStopping = StoppingType;
}

void GxControlHandler::setRotationSpeed(double AntiClockwiseSpeed, double ClockwiseSpeed, double SpeedMax,
                                        double DecelerationSpeed) {
    // Callers give both speeds as positive magnitudes; the anti-clockwise speed is stored negated.
    antiClockwiseRotationSpeed = -AntiClockwiseSpeed;
    clockwiseRotationSpeed = ClockwiseSpeed;
    // Also switches rotation on with setRotationKeys' default arguments and turns
    // capAngularVelocity on.
    setRotationKeys();
    setMaximumRotationSpeed(SpeedMax, true);
    setRotationDeceleration(DecelerationSpeed);
}

void GxControlHandler::setAdvancedMovementSpeed(int LeftSpeed, int RightSpeed, int UpSpeed, int DownSpeed,
                                                int SpeedMaxX, int SpeedMaxY, int DecelerationX, int DecelerationY) {
    // Left and up are stored negated, so callers give all four speeds as magnitudes.
    leftMoveSpeed = -LeftSpeed;
    rightMoveSpeed = RightSpeed;
    upMoveSpeed = -UpSpeed;
    downMoveSpeed = DownSpeed;
    setMaximumSpeed(SpeedMaxX, SpeedMaxY);
    setDeceleration(DecelerationX, DecelerationY);
}

void GxControlHandler::setStandardSpeed(int Speed, bool Acceleration) {
    // Both forms set the maximum speed to Speed. Only with Acceleration is the deceleration also
    // Speed; otherwise setMovementSpeed's defaults apply.
    if (Acceleration)
        setMovementSpeed(Speed, Speed, Speed, Speed, Speed, Speed);
    else
        setMovementSpeed(Speed, Speed, Speed, Speed);
}

void GxControlHandler::setMovementSpeed(int LeftRight, int UpDown, int SpeedMaxX, int SpeedMaxY, int DecelerationX,
                                        int DecelerationY) {
    // One magnitude serves both directions of an axis, negated for left and up.
    rightMoveSpeed = LeftRight;
    leftMoveSpeed = -LeftRight;
    downMoveSpeed = UpDown;
    upMoveSpeed = -UpDown;
    setMaximumSpeed(SpeedMaxX, SpeedMaxY);
    setDeceleration(DecelerationX, DecelerationY);
}

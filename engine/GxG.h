#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/GxBasic.h"
#include "runtime/Dynamic.h"

namespace native {
class BitmapData;
class Graphics;
class Rectangle;
class Sprite;
class Stage;
}  // namespace native

class GxGame;
class GxObject;
class GxState;
class GxRect;
class GxSound;
class GxTypedGroup;
class GxKeyboard;
class GxMouse;
class GxTouchManager;
class GxJoystickManager;
class MultiVarTween;

// The engine's global facade: process-wide engine state and the services every other part calls. Never
// instantiated. Requests (state switch, resets, replays) only set fields of the game object; the game object
// carries them out at the start of its next step.
class GxG {
public:
    GxG() = delete;

    inline static const std::string LIBRARY_NAME = "VexaGx";
    inline static const std::string LIBRARY_MAJOR_VERSION = "1";
    inline static const std::string LIBRARY_MINOR_VERSION = "09";

    static constexpr int DEBUGGER_STANDARD = 0;
    static constexpr int DEBUGGER_MICRO = 1;
    static constexpr int DEBUGGER_BIG = 2;
    static constexpr int DEBUGGER_TOP = 3;
    static constexpr int DEBUGGER_LEFT = 4;
    static constexpr int DEBUGGER_RIGHT = 5;

    // Colours as 0xAARRGGBB in a signed 32-bit int.
    static constexpr int RED = static_cast<int>(0xFFFF0012u);
    static constexpr int GREEN = static_cast<int>(0xFF00F225u);
    static constexpr int BLUE = static_cast<int>(0xFF0090E9u);
    static constexpr int PINK = static_cast<int>(0xFFF01EFFu);
    static constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
    static constexpr int BLACK = static_cast<int>(0xFF000000u);
    static constexpr int TRANSPARENT = 0x00000000;

    static constexpr double DEG = 180.0 / std::numbers::pi;
    static constexpr double RAD = std::numbers::pi / 180.0;

    // State.
    // The one game object. Not owning: the game object sets it from its constructor and clears it when it goes.
    inline static GxGame* _game = nullptr;
    inline static int width = 0;
    inline static int height = 0;
    inline static double elapsed = 0;
    inline static double timeScale = 0;
    inline static double globalSeed = 0;
    inline static std::shared_ptr<GxRect> worldBounds;
    inline static int worldDivisions = 0;
    inline static bool paused = false;
    inline static bool debug = false;
    inline static bool mobile = false;
    inline static bool visualDebug = false;
    inline static bool supportsTouchEvents = false;
    inline static bool useBufferLocking = false;

    // Input devices, set by the input devices' start-up.
    inline static std::shared_ptr<GxKeyboard> keys;
    inline static std::shared_ptr<GxMouse> mouse;
    inline static std::shared_ptr<GxTouchManager> touchManager;
    inline static std::shared_ptr<GxJoystickManager> joystickManager;

    // Cameras: one list object for the whole run once init has made it (emptied and refilled in place).
    inline static GxCameraListPtr cameras;
    inline static std::shared_ptr<GxCamera> camera;
    inline static std::shared_ptr<native::Rectangle> _cameraRect;

    inline static std::vector<GxBasicPtr> plugins;

    // Sounds.
    inline static std::shared_ptr<GxSound> music;
    inline static std::shared_ptr<GxTypedGroup> sounds;
    inline static double volume = 0;
    inline static bool mute = false;
    inline static std::function<void(double)> volumeHandler;

    // Bitmap cache.
    inline static std::unordered_map<std::string, std::shared_ptr<native::BitmapData>> _cache;
    inline static std::optional<std::string> _lastBitmapDataKey;

    // The owner of tweens on objects that are not GxBasic; its tweens run every step.
    inline static const GxBasicPtr tweener = std::make_shared<GxBasic>();

    // A scratch drawing surface for sprites' line drawing, made by the first init.
    inline static std::shared_ptr<native::Sprite> flashGfxSprite;
    inline static std::shared_ptr<native::Graphics> flashGfx;

    // Game-facing globals the engine itself does not use.
    inline static int level = 0;
    inline static int score = 0;
    inline static int save = 0;
    inline static rt::Array levels;
    inline static rt::Array scores;
    inline static rt::Array saves;

    static void init(GxGame* Game, int Width, int Height, double Zoom);
    static void reset();

    // Requests, carried out at the start of the game object's next step.
    static void switchState(const std::shared_ptr<GxState>& State);
    static void resetState();
    static void resetGame();
    static void resetInput();

    // Update rate (steps per second) and display rate (frames per second).
    static int get_framerate();
    static int set_framerate(int Framerate);
    static int get_flashFramerate();
    static int set_flashFramerate(int Framerate);

    static std::shared_ptr<GxState> get_state();
    static std::shared_ptr<native::Stage> get_stage();

    // Every camera's background colour; 0xFF000000 while there is no main camera.
    static int get_bgColor();
    static int set_bgColor(int Color);

    // The engine's seeded generator: a number in (0, 1]. Replays store and restore globalSeed.
    static double random();
    // Swaps two randomly drawn elements HowManyTimes times (two draws per swap); returns the same array.
    template <class T>
    static std::vector<T>& shuffle(std::vector<T>& Objects, int HowManyTimes);
    // An element drawn from Objects[StartIndex .. StartIndex + Length); Length 0 means up to the end. A
    // default-constructed value (null) when the range is empty.
    template <class T>
    static T getRandom(const std::vector<T>& Objects, int StartIndex = 0, int Length = 0);

    // Debugger access; without a debugger these do nothing.
    static void log(const rt::Dynamic& Data);
    static std::string logText(const rt::Dynamic& Data);  // the text log adds for a value
    static void clearLog();
    static void watch(const rt::ObjectPtr& AnyObject, const std::string& VariableName,
                      const std::optional<std::string>& DisplayName = std::nullopt);
    static void unwatch(const rt::ObjectPtr& AnyObject,
                        const std::optional<std::string>& VariableName = std::nullopt);
    static void setDebuggerLayout(int Layout);
    static void resetDebuggerLayout();
    static std::string getLibraryName();

    // Replays. loadReplay refuses (with a log line, changing nothing) a text whose first line is no seed.
    static void recordReplay(bool StandardMode = true);
    static void loadReplay(const std::string& Data, const std::shared_ptr<GxState>& State = nullptr,
                           const std::optional<std::vector<std::string>>& CancelKeys = std::nullopt,
                           double Timeout = 0, std::function<void()> Callback = nullptr);
    static void reloadReplay(bool StandardMode = true);
    // The recorded replay's text; none when the recording stored no frame.
    static std::optional<std::string> stopRecording();
    static void stopReplay();

    // Sets the volume clamped to 0..1 and tells the volume handler (0 while muted); returns its argument.
    static double setVolume(double Volume);

    // A one-shot MultiVarTween moving the numeric properties of Object named by the fields of Values to their
    // values over Duration seconds, attached and started. Options, read by name when present: "type" (int),
    // "complete" (function), "ease" (function of one number), "tweener" (the owner, a GxBasic). Without a tweener
    // the owner is Object itself when it is a GxBasic, else the global tweener.
    static std::shared_ptr<MultiVarTween> tween(const rt::Dynamic& Object, const rt::Dynamic& Values, double Duration,
                                                const rt::Dynamic& Options = rt::Dynamic());
    // The same with the options given directly (C++ easing functions are called without conversions).
    static std::shared_ptr<MultiVarTween> tween(const rt::Dynamic& Object, const rt::Dynamic& Values, double Duration,
                                                int Type, std::function<void()> Complete = nullptr,
                                                std::function<double(double)> Ease = nullptr,
                                                const GxBasicPtr& Tweener = nullptr);

    // ---- Sounds (bodies in GxGSounds.cpp) ----
    // Music: a sound asset (id, platform sound or class), looped, surviving state switches; a second call stops
    // the first track and reuses the same object.
    static void playMusic(const rt::Dynamic& Music, double Volume = 1);
    // A sound effect recycled from `sounds`, from an embedded sound (asset id, platform sound or class) or else from
    // a URL; null, with a logged warning, when neither is given.
    static std::shared_ptr<GxSound> loadSound(const rt::Dynamic& EmbeddedSound = rt::Dynamic(), double Volume = 1,
                                              bool Looped = false, bool AutoDestroy = false, bool AutoPlay = false,
                                              const std::optional<std::string>& URL = std::nullopt);
    static std::shared_ptr<GxSound> play(const rt::Dynamic& EmbeddedSound, double Volume = 1, bool Looped = false,
                                         bool AutoDestroy = true);
    static std::shared_ptr<GxSound> stream(const std::string& URL, double Volume = 1, bool Looped = false,
                                           bool AutoDestroy = true);
    static void updateSounds();
    // Focus lost: pauses every playing sound. Focus regained: resumes exactly those, when still paused.
    static void pauseSounds();
    static void resumeSounds();
    // Destroys every sound not marked survive (all of them when forced); members stay in their slots for recycling.
    static void destroySounds(bool ForceDestroy = false);
    inline static std::vector<std::weak_ptr<GxSound>> _pausedSounds;  // paused by pauseSounds

    // ---- Bitmap cache (bodies in GxGBitmaps.cpp) ----
    static bool checkBitmapCache(const std::string& Key);
    static std::string getUniqueBitmapKey(const std::string& BaseKey = "pixels");
    static std::optional<std::string> getCacheKeyFor(const std::shared_ptr<native::BitmapData>& bmd);
    static bool fromAssetsCache(const std::shared_ptr<native::BitmapData>& bmd);
    // A transparent Width x Height bitmap filled with Color, shared by key ("WxH:Color" unless Key is given).
    static std::shared_ptr<native::BitmapData> createBitmap(int Width, int Height, int Color, bool Unique = false,
                                                            const std::optional<std::string>& Key = std::nullopt);
    // The cached bitmap of a graphic class, a bitmap or an asset id; null for anything else. With a frame size the
    // cached copy has a one-pixel transparent gap after every frame column and row. A missing image is cached as
    // one transparent pixel.
    static std::shared_ptr<native::BitmapData> addBitmap(const rt::Dynamic& Graphic, bool Reverse = false,
                                                         bool Unique = false,
                                                         const std::optional<std::string>& Key = std::nullopt,
                                                         int FrameWidth = 0, int FrameHeight = 0);
    static void removeBitmap(const std::string& Key);
    // Empties the cache, disposing every bitmap the asset registry does not own.
    static void clearBitmapCache();
    static void clearAssetsCache();

    // ---- Cameras, plug-ins and overlap entry points (bodies in GxGCameras.cpp) ----
    // A camera's display sprite is a child of the game object, below its input container; a camera's ID is its
    // index in `cameras`, kept so by every add and remove.
    static std::shared_ptr<GxCamera> addCamera(const std::shared_ptr<GxCamera>& NewCamera);
    // Logs "Error removing camera, not part of game." for a camera whose sprite is not on the game object.
    static void removeCamera(const std::shared_ptr<GxCamera>& Camera, bool Destroy = true);
    // Destroys every camera; the given one, or a new one of the game's size at the default zoom, becomes `camera`.
    static void resetCameras(const std::shared_ptr<GxCamera>& NewCamera = nullptr);
    // The same effect on every camera.
    static void flash(int Color = WHITE, double Duration = 1, std::function<void()> OnComplete = nullptr,
                      bool Force = false);
    static void fade(int Color = BLACK, double Duration = 1, bool FadeIn = false,
                     std::function<void()> OnComplete = nullptr, bool Force = false);
    static void shake(double Intensity = 0.05, double Duration = 0.5, std::function<void()> OnComplete = nullptr,
                      bool Force = true, int Direction = 0);
    // The frame loop's camera passes over `cameras`, in order: batches emptied and background filled; batches
    // rendered; effects drawn; the step's update and placement.
    static void lockCameras();
    static void renderCameras();
    static void unlockCameras();
    static void updateCameras();

    // Plug-ins: global objects updated and drawn every frame outside any state; at most one of each class.
    static GxBasicPtr addPlugin(const GxBasicPtr& Plugin);
    static GxBasicPtr getPlugin(const rt::ClassInfo* ObjectClass);
    static GxBasicPtr removePlugin(const GxBasicPtr& Plugin);
    static bool removePluginType(const rt::ClassInfo* ObjectClass);
    static void updatePlugins();
    static void drawPlugins();

    // Told about every pair that counts; decides whether an overlapping pair counts.
    using OverlapNotify = std::function<void(const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&)>;
    using OverlapProcess = std::function<bool(const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&)>;
    // One quad-tree search over the world bounds; a missing first object means the running state, and an object
    // given twice is tested against itself. True when at least one pair counted.
    static bool overlap(const GxBasicPtr& ObjectOrGroup1 = nullptr, const GxBasicPtr& ObjectOrGroup2 = nullptr,
                        OverlapNotify NotifyCallback = nullptr, OverlapProcess ProcessCallback = nullptr);
    // overlap with separation as the process callback: overlapping pairs are pushed apart.
    static bool collide(const GxBasicPtr& ObjectOrGroup1 = nullptr, const GxBasicPtr& ObjectOrGroup2 = nullptr,
                        OverlapNotify NotifyCallback = nullptr);

private:
    // Index for a draw of random() over n slots: random() can return exactly 1.0, which would index one past the
    // end, so the index is clamped to n - 1.
    static int randomIndex(int n);
};

template <class T>
std::vector<T>& GxG::shuffle(std::vector<T>& Objects, int HowManyTimes) {
    if (Objects.empty()) return Objects;
    for (int k = 0; k < HowManyTimes; ++k) {
        const int i = randomIndex(static_cast<int>(Objects.size()));
        const int j = randomIndex(static_cast<int>(Objects.size()));
        std::swap(Objects[i], Objects[j]);
    }
    return Objects;
}

template <class T>
T GxG::getRandom(const std::vector<T>& Objects, int StartIndex, int Length) {
    const int size = static_cast<int>(Objects.size());
    StartIndex = std::max(StartIndex, 0);
    Length = std::max(Length, 0);
    if (Length == 0 || Length > size - StartIndex) Length = size - StartIndex;
    if (Length <= 0) return T();
    return Objects[StartIndex + randomIndex(Length)];
}

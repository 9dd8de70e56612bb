#pragma once
#include <string>

#include "runtime/Dynamic.h"

// The program's entry: hands the package information to the platform, asks it for the window and, once the window
// exists, starts the document class (Main).
class ApplicationMain {
public:
    ApplicationMain() = delete;

    // Runs the program; returns when the platform's event loop has ended. False when no window could be opened.
    static bool main();

    // The asset registered under the id, from the registry's getter for its kind (a sound for "sound" and "music",
    // a bitmap for "image", a font for "font", the text for "text"); null for an id the registry does not hold.
    // Reached only by name through reflection.
    static rt::Dynamic getAsset(const std::string& inName);

private:
    // Called by the platform once the window and the stage exist.
    static void onWindowLoaded();
};

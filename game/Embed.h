/*
 * Keeps the game's image paths as inline static string constants. Being inline, they are defined
 * in this header alone, with one object shared by every file that includes it. The class has a
 * deleted constructor, so only its constants are used: sprites load their image from one of them,
 * and BackManager chooses its shape among the four BACK paths. Most constants name the file of the
 * same name in lower case.
 */
#pragma once
#include <string>

// The relative paths of the game's images, loaded through the asset registry. Never instantiated.
class Embed {
public:
    Embed() = delete;

    inline static const std::string PLAYER = "assets/player.png";
    inline static const std::string ENEMY = "assets/enemy.png";
    inline static const std::string ENEMY2 = "assets/enemy2.png";
    inline static const std::string ENEMY3 = "assets/enemy3.png";
    inline static const std::string BULLET = "assets/bullet.png";
    inline static const std::string BULLET2 = "assets/bullet2.png";
    // The numbers in the names and the file names differ: BACK0 is back.png and BACK1 to BACK3 are
    // back3, back4 and back5.
    inline static const std::string BACK0 = "assets/back.png";
    inline static const std::string BACK1 = "assets/back3.png";
    inline static const std::string BACK2 = "assets/back4.png";
    inline static const std::string BACK3 = "assets/back5.png";
    inline static const std::string BACKDROP = "assets/backdrop.png";
    inline static const std::string KING = "assets/king.png";
    inline static const std::string CURSOR = "assets/cursor.png";
    inline static const std::string SCANLINE = "assets/scanline.png";
    inline static const std::string BONUS = "assets/bonus.png";
    inline static const std::string TITLE = "assets/title.png";
    inline static const std::string GIBS = "assets/gibs.png";
    inline static const std::string FIREUP = "assets/fireup.png";
    inline static const std::string LIFEUP = "assets/lifeup.png";
    inline static const std::string DEAD = "assets/dead.png";
    inline static const std::string KILL = "assets/kill.png";
    inline static const std::string LOGO = "assets/logo.png";
    inline static const std::string BRAIN = "assets/brain.png";
    inline static const std::string LOGO2 = "assets/logo2.png";
    inline static const std::string SHADOW = "assets/shadow.png";
};

#include "game/Embed.h"

#include "runtime/ClassInfo.h"

// Registers each image path of Embed as a static field of the reflected class game.Embed, so the
// paths can be read by name at run time. Each registered name matches its member name. A path
// added to the header can be reached by name only once it is also listed here.
RT_CLASS(Embed, void, "game.Embed") {
    c.staticField("PLAYER", &Embed::PLAYER)
        .staticField("ENEMY", &Embed::ENEMY)
        .staticField("ENEMY2", &Embed::ENEMY2)
        .staticField("ENEMY3", &Embed::ENEMY3)
        .staticField("BULLET", &Embed::BULLET)
        .staticField("BULLET2", &Embed::BULLET2)
        .staticField("BACK0", &Embed::BACK0)
        .staticField("BACK1", &Embed::BACK1)
        .staticField("BACK2", &Embed::BACK2)
        .staticField("BACK3", &Embed::BACK3)
        .staticField("BACKDROP", &Embed::BACKDROP)
        .staticField("KING", &Embed::KING)
        .staticField("CURSOR", &Embed::CURSOR)
        .staticField("SCANLINE", &Embed::SCANLINE)
        .staticField("BONUS", &Embed::BONUS)
        .staticField("TITLE", &Embed::TITLE)
        .staticField("GIBS", &Embed::GIBS)
        .staticField("FIREUP", &Embed::FIREUP)
        .staticField("LIFEUP", &Embed::LIFEUP)
        .staticField("DEAD", &Embed::DEAD)
        .staticField("KILL", &Embed::KILL)
        .staticField("LOGO", &Embed::LOGO)
        .staticField("BRAIN", &Embed::BRAIN)
        .staticField("LOGO2", &Embed::LOGO2)
        .staticField("SHADOW", &Embed::SHADOW);
}

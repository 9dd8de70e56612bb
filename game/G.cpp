#include "game/G.h"

#include "runtime/ClassInfo.h"

RT_CLASS(G, void, "game.G") {
    c.staticField("width", &G::width).staticField("height", &G::height).staticField("ratio", &G::ratio);
}

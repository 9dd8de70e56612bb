/*
 * Holds the game's shared state and its data tables. init builds three reflected tables: four
 * three-colour palettes, 36 level rows and the king's tip texts. reset restores a run's starting
 * values. clean pauses and destroys sounds and pauses tweens; quitGame calls clean and then exits
 * the platform through byebye after 0.1 s. cell is a bounds-checked lookup into a two-level table,
 * used by paletteColor and by BackManager.
 */
#include "game/G.h"

#include <initializer_list>
#include <string>

#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "platform/Lib.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"

// Each static listed here can be reached by name through reflection; a static left out of this
// list cannot.
RT_CLASS(G, void, "game.G") {
    c.staticField("score", &G::score)
        .staticField("pv", &G::pv)
        .staticField("level", &G::level)
        .staticField("weapon", &G::weapon)
        .staticField("timerFire", &G::timerFire)
        .staticField("idColor", &G::idColor)
        .staticField("started", &G::started)
        .staticField("isMenu", &G::isMenu)
        .staticField("width", &G::width)
        .staticField("height", &G::height)
        .staticField("ratio", &G::ratio)
        .staticField("colorz", &G::colorz)
        .staticField("levelz", &G::levelz)
        .staticField("textz", &G::textz)
        .staticField("emitGibs", &G::emitGibs)
        .staticMethod("init", &G::init)
        .staticMethod("reset", &G::reset)
        .staticMethod("clean", &G::clean)
        .staticMethod("quitGame", &G::quitGame)
        .staticMethod("byebye", &G::byebye);
    // "bulletManager" is reached by name once the bullet pools are part of the game  -- lands with the weapons
}

namespace {

// Wraps the given cells into one reflected array row.
rt::Dynamic row(std::initializer_list<rt::Dynamic> cells) { return rt::Dynamic::array(rt::Array(cells)); }

// A value whose top byte is FF is above INT_MAX, so the int is negative. The conversion keeps the
// bit pattern (modular since C++20), and asInt returns the same bits.
rt::Dynamic color(unsigned argb) { return static_cast<int>(argb); }

// Four rows of three colours each: idColor picks the row and the index picks the colour.
// BackManager uses index 2 for the background and 0, 1, 2 in turn for its shapes.
rt::ArrayPtr palettes() {
    return rt::Dynamic::array({
                                  row({color(0xFF970884u), color(0xFFFF2D2Du), color(0xFFFFFF48u)}),
                                  row({color(0xFFFE0060u), color(0xFFFE7076u), color(0xFFF1F2CBu)}),
                                  row({color(0xFF8220DFu), color(0xFFFF3396u), color(0xFFFFDF99u)}),
                                  row({color(0xFF0080D8u), color(0xFF00D45Au), color(0xFFFFFF61u)}),
                              })
        .asArray();
}

// Enemy counts and thresholds are whole numbers; intervals are numbers (a whole interval is stored whole).
rt::ArrayPtr levels() {
    // Twelve rows are written out; the cells mix whole numbers and fractions in one reflected
    // array.
    rt::Array rows = {
        row({12, 4, 0, 0}),      row({15, 3.5, 20, 5}),   row({20, 2.9, 25, 10}),  row({25, 2.5, 35, 15}),
        row({29, 2.1, 40, 24}),  row({30, 1.6, 40, 30}),  row({30, 1.2, 40, 40}),  row({30, 1, 41, 40}),
        row({35, 1, 41, 40}),    row({35, 0.8, 41, 40}),  row({35, 0.8, 41, 40}),  row({35, 0.8, 41, 40}),
    };
    while (rows.size() < 36) rows.push_back(row({45, 0.4, 42, 42}));
    return rt::Dynamic::array(std::move(rows)).asArray();
}

rt::Dynamic lines(std::initializer_list<const char*> texts) {
    rt::Array out;
    // Each C string is stored as a std::string cell.
    for (const char* t : texts) out.emplace_back(std::string(t));
    return rt::Dynamic::array(std::move(out));
}

// Group 0 is the king's introduction; every other group is a tip headed by a short line.
rt::ArrayPtr tips() {
    // Fifteen groups: the introduction plus fourteen tips.
    return rt::Dynamic::array({
                                  lines({"Listen kiddos", "I'm the Tomato Butt King", "I'll have some advice for ya!",
                                         "In the meantime...", "PUMP UP THE VOLUME :) :)"}),
                                  lines({"New advice!", "Don't do meth, but math"}),
                                  lines({"ADVICE INCOMING", "Remember to often clean your room!",
                                         "Or you might find a weirdo under your bed"}),
                                  lines({"Here my 2 cents", "Killing for money is not an acceptable career path"}),
                                  lines({"Hey ! I have one for ya", "Don't grow fat, or you will die ^^"}),
                                  lines({"Advice? YES!", "Brush your teeth, at least once a year"}),
                                  lines({"Tips tips TIPS", "Always listen to adults, they know about stuff",
                                         "like money, stress, and giving up on your dreams",
                                         " hm ok no do not listen to the adults, never!"}),
                                  lines({"Listen here!", "Never trust a man who puts pineapple on tacos!",
                                         "Or on anything, really..", "A pineapple is a fruit, not a hat!"}),
                                  lines({"Question for ya!", "Did you know that I know that you did not know what I did?",
                                         "I bet you don't, it would be silly"}),
                                  lines({"HEY! HEY! HEY!", "Move your body, shake that ass...ociation for animal rights"}),
                                  lines({"EXAM TIME!", "What is the square root of a potato, kiddo?",
                                         "You have 2 hours"}),
                                  lines({"Wisdom time, kids",
                                         "Sleep is for the weak, so take a nap every hour to get stronger!!"}),
                                  lines({"Very important life advice", "Never pet a cat that is on fire!",
                                         "First put the fire out, then", "Then pet it. Cats love it."}),
                                  lines({"TIPS", "If someone offers you candy in a van, ask for the big one",
                                         "90% of the time, it's not cocaine & acid."}),
                                  lines({"Important stuff", "Always finish your whole bowl of ramen",
                                         "Children in Europe don't have ramen",
                                         "and have to eat crappy fake noodles instead"}),
                              })
        .asArray();
}

}  // namespace

void G::init() {
    // paletteColor and cell find nothing in these tables until init has run; running it again
    // replaces all three.
    colorz = palettes();
    levelz = levels();
    textz = tips();
}

// Starting values of a run: 5 lives, score 0, level 1, fire delay 19 and palette 0. Bonus lowers
// the fire delay by one per fire-up, down to 6.
void G::reset() {
    started = false;
    pv = 5;
    score = 0;
    level = 1;
    timerFire = 19;
    idColor = 0;
}

void G::clean() {
    GxG::pauseSounds();
    GxG::destroySounds(true);
    motion::TweenKit::pauseAll();
}

void G::quitGame() {
    clean();
    // byebye runs from the completion of this 0.1 s timer, once clean has run.
    motion::TweenKit::timer(0.1)->onComplete(&G::byebye);
}

void G::byebye() { native::Lib::exit(); }

rt::Dynamic G::cell(const rt::ArrayPtr& table, int row, int column) {
    // A null table or a row out of range gives null. Example: idColor 4 with four palettes gives
    // null.
    if (!table || row < 0 || row >= static_cast<int>(table->size())) return {};
    const rt::ArrayPtr cells = (*table)[row].asArray();
    // A row that is not an array gives null, as does a column past its end.
    if (!cells || column < 0 || column >= static_cast<int>(cells->size())) return {};
    return (*cells)[column];
}

// Reads colour index from the palette row chosen by idColor; for example, idColor 1 and index 2
// give the third colour of row 1.
int G::paletteColor(int index) { return cell(colorz, idColor, index).asInt(); }

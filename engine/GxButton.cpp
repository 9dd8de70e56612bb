/*
 * Builds a text-labelled push button on top of GxTypedButton and registers it with the runtime.
 * The constructor makes the label only when a text is given, and resetHelpers later stretches that
 * label to the button's width after the base class has reset its helpers.
 */
#include "engine/GxButton.h"

#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

// The runtime sees only a two-number constructor; the label and the click callback keep their
// defaults.
RT_CLASS(GxButton, GxTypedButton, "engine.GxButton") {
    c.constructor<double, double>()
        .staticField("NORMAL", &GxButton::NORMAL)
        .staticField("HIGHLIGHT", &GxButton::HIGHLIGHT)
        .staticField("PRESSED", &GxButton::PRESSED);
}

GxButton::GxButton(double X, double Y, const std::optional<std::string>& Label, Callback OnClick)
    : GxTypedButton(X, Y, Label ? rt::Dynamic(*Label) : rt::Dynamic(), std::move(OnClick)) {
    if (!Label) return;
    // The label starts 80 pixels wide; resetHelpers replaces that with the button's own width.
    auto text = std::make_shared<GxText>(0, 0, 80, Label);
    text->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
    label = text;
    labelOffset = std::make_shared<GxPoint>(-1, 3);
}

void GxButton::resetHelpers() {
    // The base reset runs first, so the width read below is the one it leaves behind.
    GxTypedButton::resetHelpers();
    auto text = std::dynamic_pointer_cast<GxText>(label);
    // A label that is not a GxText, or no label at all, is left as it is.
    if (!text) return;
    text->frameWidth = rt::toInt(width);
    text->width = rt::toInt(width);
    // The current size is applied again after both widths change.
    text->set_size(text->get_size());
}

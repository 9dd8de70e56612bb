#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/GxText.h"
#include "engine/GxTypedButton.h"

// The push button with a text label: 80 pixels wide, size 8, dark grey, centred, 1 pixel left of and 3 below the
// button's corner.
class GxButton : public GxTypedButton {
public:
    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;

    // Without a label text the button has no label and no label offset.
    explicit GxButton(double X = 0, double Y = 0, const std::optional<std::string>& Label = std::nullopt,
                      Callback OnClick = nullptr);

    // The label follows the button's width.
    void resetHelpers() override;
};

using GxButtonPtr = std::shared_ptr<GxButton>;

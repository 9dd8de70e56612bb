#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/GxWindow.h"
#include "engine/system/debug/WatchEntry.h"
#include "platform/display/Sprite.h"

// The debugger's watch window: one row per watched member, names on the left, values on the right, refreshed every
// frame while the overlay is up.
class Watch : public GxWindow {
public:
    static constexpr int LINE_HEIGHT = 15;

    Watch(const std::string& Title, double Width, double Height, bool Resizable = true,
          const std::shared_ptr<native::Rectangle>& Bounds = nullptr, std::optional<int> BGColor = std::nullopt,
          std::optional<int> TopColor = std::nullopt);

    bool editing = false;  // some row is being edited
    native::SpritePtr _names;
    native::SpritePtr _values;
    std::vector<WatchEntryPtr> _watching;  // in display order

    // Grows the window to hold every row, then lays the two columns out for its width.
    void updateSize() override;
    void destroy() override;
    // Every row being edited writes its text back.
    virtual void submit();
    virtual void update();
    virtual void removeAll();
    // Removes the object's row for the member, or all its rows without a member; the last row takes a removed
    // row's place.
    virtual void remove(const rt::ObjectPtr& AnyObject, const std::optional<std::string>& VariableName = std::nullopt);
    // Adds a row unless the object's member is already watched.
    virtual void add(const rt::ObjectPtr& AnyObject, const std::string& VariableName,
                     const std::optional<std::string>& DisplayName = std::nullopt);

protected:
    void attach() override;

private:
    void drop(const WatchEntryPtr& entry);
};

using WatchPtr = std::shared_ptr<Watch>;

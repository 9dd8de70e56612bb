#pragma once
#include <memory>
#include <vector>

#include "engine/GxBasic.h"

class GxTimer;

// The plug-in that runs every started GxTimer once per step. The facade makes it at start-up and keeps it for the
// whole run; it is never drawn.
class TimerManager : public GxBasic {
public:
    TimerManager();

    std::vector<std::shared_ptr<GxTimer>> _timers;  // in the order of registration

    // Visits the timers from the last to the first, so a timer that stops itself (its place taken by the last
    // entry, already visited) does not make the pass skip one; a timer started during the pass waits for the next.
    void update() override;
    void destroy() override;
    // Destroys every listed timer (each stops and loses its callback) and empties the list.
    virtual void clear();
    // Drops the timer's entry; the last entry takes its place.
    virtual void remove(const std::shared_ptr<GxTimer>& timer);
    // Appends the timer unless it is already listed: a timer listed twice would run at double speed.
    virtual void add(const std::shared_ptr<GxTimer>& timer);
};

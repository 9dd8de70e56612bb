// The facade's cameras, plug-ins and overlap entry points.
#include <algorithm>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxObject.h"
#include "engine/GxRect.h"
#include "engine/system/GxQuadTree.h"

namespace {
// Whether the camera's display sprite is a child of the game object.
bool onGame(const GxCameraPtr& camera) {
    if (!GxG::_game || !camera) return false;
    const native::SpritePtr sprite = camera->getContainerSprite();
    // A negative child index means the sprite is not among the game's children, e.g. a camera
    // never added or already taken off.
    return sprite && GxG::_game->getChildIndex(sprite) >= 0;
}

// IDs follow list positions, so they close the gap after an erase: removing ID 1 from 0, 1, 2
// gives the old camera 2 ID 1. Null slots keep their position.
void renumberCameras() {
    for (std::size_t i = 0; i < GxG::cameras->size(); ++i)
        if (const GxCameraPtr& camera = (*GxG::cameras)[i]) camera->ID = static_cast<int>(i);
}

GxCameraList& cameraList() {
    if (!GxG::cameras) GxG::cameras = std::make_shared<GxCameraList>();
    return *GxG::cameras;
}

// The cameras that the frame's draw passes work on.
template <class F>
void forShownCameras(F&& pass) {
    if (!GxG::cameras) return;
    for (std::size_t i = 0; i < GxG::cameras->size(); ++i) {
        // The copy keeps the camera alive through the pass even if the pass drops it from the
        // list.
        const GxCameraPtr camera = (*GxG::cameras)[i];
        if (camera && camera->exists && camera->visible) pass(*camera);
    }
}
}  // namespace

GxCameraPtr GxG::addCamera(const GxCameraPtr& NewCamera) {
    // Null is refused. Without a game object the camera still joins the list, but its sprite is
    // put on no display.
    if (!NewCamera) return nullptr;
    if (_game) {
        // Below the input container, so the cursor stays on top; on top when the container is not shown yet.
        const int index = _game->_inputContainer ? _game->getChildIndex(_game->_inputContainer) : -1;
        if (index >= 0)
            _game->addChildAt(NewCamera->getContainerSprite(), index);
        else
            _game->addChild(NewCamera->getContainerSprite());
    }
    GxCameraList& list = cameraList();
    list.push_back(NewCamera);
    // The ID is the new last index, e.g. 2 for the third camera in the list.
    NewCamera->ID = static_cast<int>(list.size()) - 1;
    return NewCamera;
}

void GxG::removeCamera(const GxCameraPtr& Camera, bool Destroy) {
    GxCameraList& list = cameraList();
    // Only a camera whose sprite is on the game is erased from the list; any other is logged, and
    // its list entry, if it has one, stays.
    if (onGame(Camera)) {
        _game->removeChild(Camera->getContainerSprite());
        auto it = std::find(list.begin(), list.end(), Camera);
        if (it != list.end()) list.erase(it);
    } else {
        log(std::string("Error removing camera, not part of game."));
    }
    renumberCameras();
    // Destroy is honoured whether or not the camera was removed.
    if (Destroy && Camera) Camera->destroy();
}

void GxG::resetCameras(const GxCameraPtr& NewCamera) {
    GxCameraList& list = cameraList();
    for (const GxCameraPtr& old : list) {
        if (!old) continue;
        if (onGame(old)) _game->removeChild(old->getContainerSprite());
        old->destroy();
    }
    list.clear();
    // The default camera covers the game from 0,0 at its width and height; addCamera gives it ID 0
    // in the emptied list.
    const GxCameraPtr fresh = NewCamera ? NewCamera : std::make_shared<GxCamera>(0, 0, width, height);
    camera = addCamera(fresh);
    camera->ID = 0;
}

void GxG::flash(int Color, double Duration, std::function<void()> OnComplete, bool Force) {
    // Each non-null camera gets the same arguments, including OnComplete; fade and shake below do
    // the same.
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i)
        if (const GxCameraPtr camera = (*cameras)[i]) camera->flash(Color, Duration, OnComplete, Force);
}

void GxG::fade(int Color, double Duration, bool FadeIn, std::function<void()> OnComplete, bool Force) {
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i)
        if (const GxCameraPtr camera = (*cameras)[i]) camera->fade(Color, Duration, FadeIn, OnComplete, Force);
}

void GxG::shake(double Intensity, double Duration, std::function<void()> OnComplete, bool Force, int Direction) {
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i)
        if (const GxCameraPtr camera = (*cameras)[i])
            camera->shake(Intensity, Duration, OnComplete, Force, Direction);
}

void GxG::lockCameras() {
    forShownCameras([](GxCamera& camera) {
        camera.clearDrawStack();
        camera._canvas->get_graphics()->clear();
        camera._effectsLayer->get_graphics()->clear();
        // bgColor holds alpha in its top byte: 0x80FF0000 fills with 0xFF0000 at alpha 128/255,
        // about 0.5.
        camera.fill(camera.bgColor & 0xFFFFFF, true, ((camera.bgColor >> 24) & 0xFF) / 255.0);
    });
}

void GxG::renderCameras() {
    forShownCameras([](GxCamera& camera) { camera.render(); });
}

void GxG::unlockCameras() {
    forShownCameras([](GxCamera& camera) { camera.drawFX(); });
}

void GxG::updateCameras() {
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const GxCameraPtr camera = (*cameras)[i];
        if (!camera || !camera->exists) continue;
        // Only active cameras update, but every existing camera still has its sprite placed and
        // its visibility copied.
        if (camera->active) camera->update();
        // An effect callback may have destroyed the camera during its update.
        const native::SpritePtr sprite = camera->getContainerSprite();
        if (!sprite) continue;
        // A camera with a target is not placed here; without one, its sprite sits at the camera
        // position plus the flash offsets.
        if (!camera->target) {
            sprite->x = camera->x + camera->_flashOffsetX;
            sprite->y = camera->y + camera->_flashOffsetY;
        }
        sprite->visible = camera->visible;
    }
}

GxBasicPtr GxG::addPlugin(const GxBasicPtr& Plugin) {
    if (!Plugin) return Plugin;
    const std::string name = Plugin->toString();
    // Plug-ins are unique by toString name: one whose name is present is not added, and the
    // argument is returned either way.
    for (const GxBasicPtr& plugin : plugins)
        if (plugin && plugin->toString() == name) return Plugin;
    plugins.push_back(Plugin);
    return Plugin;
}

GxBasicPtr GxG::getPlugin(const rt::ClassInfo* ObjectClass) {
    if (!ObjectClass) return nullptr;
    for (const GxBasicPtr& plugin : plugins)
        if (ObjectClass->isInstance(plugin.get())) return plugin;
    return nullptr;
}

GxBasicPtr GxG::removePlugin(const GxBasicPtr& Plugin) {
    // Searching from the end removes only the last entry equal to Plugin; Plugin is returned
    // whether or not it was found.
    for (std::size_t i = plugins.size(); i-- > 0;) {
        if (plugins[i] == Plugin) {
            plugins.erase(plugins.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return Plugin;
}

bool GxG::removePluginType(const rt::ClassInfo* ObjectClass) {
    if (!ObjectClass) return false;
    bool removed = false;
    // Walking backwards keeps unvisited indices valid after an erase, so every instance of the
    // class is removed.
    for (std::size_t i = plugins.size(); i-- > 0;) {
        if (ObjectClass->isInstance(plugins[i].get())) {
            plugins.erase(plugins.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

void GxG::updatePlugins() {
    // A plug-in may add or remove plug-ins while it runs.
    const std::vector<GxBasicPtr> current = plugins;
    // Plug-ins added during the pass wait for the next update; one removed during it still runs
    // here if its flags allow.
    for (const GxBasicPtr& plugin : current)
        if (plugin && plugin->exists && plugin->active) plugin->update();
}

void GxG::drawPlugins() {
    const std::vector<GxBasicPtr> current = plugins;
    for (const GxBasicPtr& plugin : current)
        if (plugin && plugin->exists && plugin->visible) plugin->draw();
}

bool GxG::overlap(const GxBasicPtr& ObjectOrGroup1, const GxBasicPtr& ObjectOrGroup2, OverlapNotify NotifyCallback,
                  OverlapProcess ProcessCallback) {
    // A null first argument stands for the current state; when both arguments are the same, the
    // second is dropped so the tree tests that one against itself.
    const GxBasicPtr first = ObjectOrGroup1 ? ObjectOrGroup1 : GxBasicPtr(get_state());
    const GxBasicPtr second = ObjectOrGroup2 == first ? nullptr : ObjectOrGroup2;
    // Nothing to search without objects or a world.
    if (!first || !worldBounds) return false;

    // The tree class's static division count is set from the world before this call's tree is
    // taken.
    GxQuadTree::divisions = worldDivisions;
    const GxQuadTreePtr tree =
        GxQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
    // The tree goes back to the pool even when a callback throws.
    struct Release {
        const GxQuadTreePtr& tree;
        ~Release() { tree->destroy(); }
    } release{tree};
    tree->load(first, second, std::move(NotifyCallback), std::move(ProcessCallback));
    return tree->execute();
}

bool GxG::collide(const GxBasicPtr& ObjectOrGroup1, const GxBasicPtr& ObjectOrGroup2, OverlapNotify NotifyCallback) {
    return overlap(ObjectOrGroup1, ObjectOrGroup2, std::move(NotifyCallback), &GxObject::separate);
}

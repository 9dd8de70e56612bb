/*
 * Renders a text field's laid-out text into a bitmap of the text's own, and keeps that bitmap as
 * the sprite's cached graphic and atlas content. The constructor makes a one-pixel-high bitmap
 * under a unique key, sets up the field and its default format, and renders once if there is text.
 * Each setter of a non-static text changes _format, the shadow or the text, pushes the format into
 * the field through applyFormat, and calls calcFrame(true). calcFrame measures the text, makes a
 * fresh bitmap, draws the shadow and then the text, and hands the bitmap to updateAtlasInfo.
 * updateAtlasInfo swaps the bitmap into the cache, disposing the previous one, refills the atlas,
 * and takes the single frame's id from the atlas node.
 */
#include "engine/GxText.h"

#include <cmath>

#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/GxSpriteFrames.h"
#include "engine/system/layer/Node.h"
#include "platform/text/Font.h"
#include "platform/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxText, GxSprite, "engine.GxText") {
    c.property("text", &GxText::get_text, &GxText::set_text)
        .property("size", &GxText::get_size, &GxText::set_size)
        .property("font", &GxText::get_font, &GxText::set_font)
        .property("alignment", &GxText::get_alignment, &GxText::set_alignment)
        .property("color", &GxText::get_color, &GxText::set_color)
        .property("shadow", &GxText::get_shadow, &GxText::set_shadow)
        .property("useShadow", &GxText::get_useShadow, &GxText::set_useShadow)
        .property("isStatic", &GxText::get_isStatic, &GxText::set_isStatic)
        .method("convertTextAlignmentFromString", &GxText::convertTextAlignmentFromString);
}

GxText::GxText(double X, double Y, int Width, const std::optional<std::string>& Text, int size, bool EmbeddedFont,
               bool IsStatic)
    : GxSprite(X, Y) {
    // A new text starts changeable; the requested IsStatic is applied only after the first
    // rendering.
    _isStatic = false;

    // makeGraphic's work: every text has a bitmap-cache key of its own.
    bakedRotation = 0;
    _pixels = GxG::createBitmap(Width, 1, 0, false, GxG::getUniqueBitmapKey("text"));
    // The key is read straight after createBitmap, before another bitmap call can replace
    // _lastBitmapDataKey.
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    _calculatedPixelsIndex = -1;
    width = frameWidth = _pixels->get_width();
    height = frameHeight = _pixels->get_height();
    resetHelpers();
    // Inside this constructor this resolves to GxText's override, which puts the bitmap into the
    // cache under its key and fills the atlas.
    updateAtlasInfo();

    const std::string text = Text.value_or("");
    _textField = std::make_shared<native::TextField>();
    _textField->set_width(Width);
    _textField->selectable = false;
    _textField->multiline = true;
    _textField->set_wordWrap(true);

    // The default font asset's platform name is used, or no font if the registry does not know the
    // asset. The colour starts white.
    _format = std::make_shared<native::TextFormat>(fontNameOf(GxAssets::defaultFont, std::nullopt), size, 0xFFFFFF);
    _formatAdjusted = std::make_shared<native::TextFormat>();

    _textField->set_defaultTextFormat(_format);
    _textField->set_text(text);
    _textField->embedFonts = EmbeddedFont;
    _textField->set_height(text.empty() ? 1 : 10);

    _shadow = 0;
    _useShadow = false;
    allowCollisions = NONE;
    moves = false;
    // An empty text keeps the one-pixel-high bitmap until text is set.
    if (!text.empty()) calcFrame(true);
    _isStatic = IsStatic;
}

std::optional<std::string> GxText::fontNameOf(const std::string& Id, const std::optional<std::string>& Current) {
    const std::shared_ptr<native::Font> font = Assets::getFont(Id);
    return font ? std::optional<std::string>(font->fontName) : Current;
}

void GxText::applyFormat() {
    _textField->set_defaultTextFormat(_format);
    applyFormatToText();
}

void GxText::applyFormatToText() {
    // Completed, so that a member the format lacks (no alignment) returns the text to the platform's default
    // instead of keeping what an earlier format set.
    _textField->setTextFormat(std::make_shared<native::TextFormat>(_format->completed()));
}

void GxText::calcFrame(bool UpdatePixels) {
    if (UpdatePixels) {
        // The bitmap is 4 pixels taller than the text, and the field gets 1.2 times that height.
        // For example, a text height of 20 gives a bitmap 24 high and a field 28.8 high.
        height = _textField->get_textHeight() + 4;
        _pixels = std::make_shared<native::BitmapData>(rt::toInt(width), rt::toInt(height), true, 0);
        frameHeight = rt::toInt(height);
        _textField->set_height(height * 1.2);
        _flashRect->setTo(0, 0, width, height);

        if (!_textField->get_text().empty()) {
            _formatAdjusted->font = _format->font;
            _formatAdjusted->size = _format->size;
            _formatAdjusted->color = _format->color;
            _formatAdjusted->align = _format->align;
            _matrix->identity();
            // One centred line is placed by hand on whole pixels.
            if (_format->align == native::TextFormatAlign::CENTER && _textField->get_numLines() == 1) {
                _formatAdjusted->align = native::TextFormatAlign::LEFT;
                _textField->setTextFormat(_formatAdjusted);
                _matrix->translate(std::floor((width - _textField->get_textWidth()) * 0.5), 0);
            }
            const native::ColorTransform* transform = _useColorTransform ? _colorTransform.get() : nullptr;
            // The shadow is drawn first, one pixel down and to the right in the shadow colour. The
            // text is then drawn over it in its own colour at the unshifted place.
            if (_useShadow) {
                _formatAdjusted->color = _shadow;
                _textField->setTextFormat(_formatAdjusted);
                _matrix->translate(1, 1);
                _pixels->draw(_textField, _matrix.get(), transform, native::BlendMode::NORMAL, nullptr, true);
                _matrix->translate(-1, -1);
                _formatAdjusted->color = _format->color;
                _textField->setTextFormat(_formatAdjusted);
            }
            _pixels->draw(_textField, _matrix.get(), transform, native::BlendMode::NORMAL, nullptr, true);
            // The field gets its full format back, undoing the temporary left alignment and
            // colour.
            applyFormatToText();
        }

        updateAtlasInfo(true);
        // The origin is the bitmap's centre: 100×24 gives (50,12).
        origin->make(frameWidth * 0.5, frameHeight * 0.5);
        _halfWidth = origin->x;
        _halfHeight = origin->y;
    }

    dirty = false;
    // The kept filters run on framePixels on every call, including calls with UpdatePixels false.
    if (framePixels)
        for (const native::BitmapFilterPtr& filter : filters)
            if (filter) framePixels->applyFilter(framePixels, *_flashRect, *_flashPointZero, *filter);
}

void GxText::updateAtlasInfo(bool /*updateAtlas*/) {
    // A text with no key uses the cache entry "null".
    const std::string key = _bitmapDataKey.value_or("null");
    // The key is in the cache from construction on; should it be missing, storing the bitmap now is all it takes.
    auto cached = GxG::_cache.find(key);
    if (cached == GxG::_cache.end() || !cached->second) {
        GxG::_cache[key] = _pixels;
        cached = GxG::_cache.find(key);
    }
    _atlas = getAtlas();
    // After calcFrame makes a new bitmap, the cached one differs and is disposed before being
    // replaced. An entry just stored above already holds _pixels, so nothing is disposed.
    if (cached->second != _pixels) {
        cached->second->dispose();  // the previous rendering
        cached->second = _pixels;
    }
    // The whole atlas is cleared and refilled with this one bitmap.
    if (_atlas) _atlas->clearAndFillWith(_pixels);
    _node = _atlas ? _atlas->getNodeByKey(key) : nullptr;
    updateFrameData();
}

void GxText::updateFrameData() {
    if (!_node || frameWidth <= 0 || frameHeight <= 0) return;
    // One frame covering the text's full width and height; the frame id falls back to 0 when the
    // node gives no ids.
    _framesData = _node->addSpriteFramesData(rt::toInt(width), rt::toInt(height));
    _frameID = _framesData && !_framesData->frameIDs.empty() ? _framesData->frameIDs[0] : 0;
}

std::shared_ptr<Atlas> GxText::set_atlas(const std::shared_ptr<Atlas>& Value) {
    // A text that can still change keeps the atlas it refills on every rendering.
    if (!_isStatic) return _atlas;
    return GxSprite::set_atlas(Value);
}

void GxText::destroy() {
    // Disposing is harmless when the bitmap cache already disposed it on a state switch.
    if (_pixels) _pixels->dispose();
    _textField = nullptr;
    _format = nullptr;
    _formatAdjusted = nullptr;
    GxSprite::destroy();
}

void GxText::addFilter(const native::BitmapFilterPtr& Filter, const GxPointPtr& /*SizeIncrease*/,
                       bool ApplyToPixels) {
    GxSprite::addFilter(Filter, nullptr, ApplyToPixels);
}

native::TextFormatPtr GxText::dtfCopy() {
    const native::TextFormatPtr d = _textField->get_defaultTextFormat();
    return std::make_shared<native::TextFormat>(d->font, d->size, d->color, d->bold, d->italic, d->underline, d->url,
                                                d->target, d->align);
}

bool GxText::set_isStatic(bool Value) {
    // Once a text is static it stays static. The requested value is returned even when it is
    // ignored.
    if (!_isStatic) _isStatic = Value;
    return Value;
}

bool GxText::set_useShadow(bool Value) {
    // A static text changes nothing and returns the requested value. Otherwise the text re-renders
    // only when the flag actually changes.
    if (_isStatic) return Value;
    if (Value != _useShadow) {
        _useShadow = Value;
        calcFrame(true);
    }
    return _useShadow;
}

int GxText::set_shadow(int Color) {
    if (_isStatic) return Color;
    _shadow = Color;
    calcFrame(true);
    return Color;
}

std::string GxText::set_alignment(const std::string& Alignment) {
    if (_isStatic) return Alignment;
    // The string is converted, which by default passes it through unchanged, and then stored as
    // the format's alignment.
    _format->align = convertTextAlignmentFromString(Alignment);
    applyFormat();
    calcFrame(true);
    return Alignment;
}

std::string GxText::get_alignment() const { return _format->align.value_or(""); }

std::string GxText::set_font(const std::string& Font) {
    if (_isStatic) return Font;
    // An unknown font id keeps the current font name.
    _format->font = fontNameOf(Font, _format->font);
    applyFormat();
    calcFrame(true);
    return Font;
}

std::string GxText::get_font() const { return _format->font.value_or(""); }

double GxText::set_size(double Size) {
    if (_isStatic) return Size;
    _format->size = Size;
    applyFormat();
    calcFrame(true);
    return Size;
}

double GxText::get_size() const { return _format->size.value_or(native::TextFormat::DEFAULT_SIZE); }

int GxText::set_color(int Color) {
    if (_isStatic) return Color;
    _format->color = Color;
    applyFormat();
    calcFrame(true);
    return Color;
}

int GxText::get_color() const { return _format->color.value_or(native::TextFormat::DEFAULT_COLOR); }

std::string GxText::set_text(const std::string& Text) {
    if (_isStatic) return Text;
    const std::string before = _textField->get_text();
    _textField->set_text(Text);
    // The field's own text before and after is compared, so the text re-renders only when the
    // stored text really changed. The field's text is returned.
    if (_textField->get_text() != before) calcFrame(true);
    return _textField->get_text();
}

std::string GxText::get_text() const { return _textField->get_text(); }

GxTextPtr GxText::setFormat(const std::optional<std::string>& Font, double Size, int Color,
                            const std::optional<std::string>& Alignment, int ShadowColor, bool UseShadow) {
    // A static text returns itself unchanged.
    auto self = std::static_pointer_cast<GxText>(shared_from_this());
    if (_isStatic) return self;
    _format->font = fontNameOf(Font.value_or(GxAssets::defaultFont), _format->font);
    _format->size = Size;
    _format->color = Color;
    // A missing Alignment clears the format's alignment, so the completed format returns the field
    // to the platform default.
    _format->align = Alignment ? std::optional<std::string>(convertTextAlignmentFromString(*Alignment)) : std::nullopt;
    applyFormat();
    _shadow = ShadowColor;
    _useShadow = UseShadow;
    // The shadow fields are set directly, so all the changes render in a single calcFrame.
    calcFrame(true);
    return self;
}

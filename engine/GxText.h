#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/GxSprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

class GxText;
using GxTextPtr = std::shared_ptr<GxText>;

// A sprite whose one frame is a text laid out by a platform text field (font, size, colour, alignment, word wrap
// at the sprite's width) and drawn into a bitmap of the sprite's width and the text's height. That bitmap is the
// sprite's graphic under a bitmap-cache key of the text's own, and fills the text's own atlas. Every effective
// change re-renders at once; a static text refuses all further changes.
class GxText : public GxSprite {
public:
    GxText(double X, double Y, int Width, const std::optional<std::string>& Text = std::nullopt, int size = 8,
           bool EmbeddedFont = true, bool IsStatic = false);

    native::TextFieldPtr _textField;
    native::TextFormatPtr _format;          // the field's default format
    native::TextFormatPtr _formatAdjusted;  // used while drawing: alignment and shadow colour changed for a moment

    void updateFrameData() override;
    void updateAtlasInfo(bool updateAtlas = false) override;
    std::shared_ptr<Atlas> set_atlas(const std::shared_ptr<Atlas>& Value) override;
    void destroy() override;
    void setClipping(int /*Width*/, int /*Height*/) override {}  // a text's size follows its layout
    // The size increase is ignored: the text's bitmap keeps its layout size.
    void addFilter(const native::BitmapFilterPtr& Filter, const GxPointPtr& SizeIncrease = nullptr,
                   bool ApplyToPixels = false) override;
    // With true, lays the text out again and renders it; every call clears the dirty flag and runs the filters.
    void calcFrame(bool UpdatePixels = false) override;
    int set_color(int Color) override;
    int get_color() const override;

    virtual std::string convertTextAlignmentFromString(const std::string& StrAlign) { return StrAlign; }
    // A copy of the field's default format (font, size, colour, bold, italic, underline, URL, target, alignment).
    virtual native::TextFormatPtr dtfCopy();
    virtual bool set_isStatic(bool Value);
    virtual bool get_isStatic() const { return _isStatic; }
    virtual bool set_useShadow(bool Value);
    virtual bool get_useShadow() const { return _useShadow; }
    virtual int set_shadow(int Color);
    virtual int get_shadow() const { return _shadow; }
    virtual std::string set_alignment(const std::string& Alignment);
    virtual std::string get_alignment() const;
    // Takes a font asset id; gives the platform font name.
    virtual std::string set_font(const std::string& Font);
    virtual std::string get_font() const;
    virtual double set_size(double Size);
    virtual double get_size() const;
    virtual std::string set_text(const std::string& Text);
    virtual std::string get_text() const;
    // A missing Font is the engine's default font.
    virtual GxTextPtr setFormat(const std::optional<std::string>& Font = std::nullopt, double Size = 8,
                                int Color = 0xFFFFFF, const std::optional<std::string>& Alignment = std::nullopt,
                                int ShadowColor = 0, bool UseShadow = false);

private:
    int _shadow = 0;
    bool _useShadow = false;
    bool _isStatic = false;

    // The platform font name of a font asset id; an id the registry does not know (it traces it) keeps Current.
    static std::optional<std::string> fontNameOf(const std::string& Id, const std::optional<std::string>& Current);
    // _format becomes the field's default format and is applied to the whole text.
    void applyFormat();
    void applyFormatToText();
};

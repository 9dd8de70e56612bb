#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node_struct;
}  // namespace pugi

namespace rt {

// A read-only element of a parsed XML document; it keeps its document alive.
class XmlNode {
public:
    XmlNode() = default;
    bool valid() const { return _node != nullptr; }
    std::string name() const;
    std::optional<std::string> attribute(const std::string& name) const;
    std::vector<XmlNode> elements() const;                         // element children, in order
    std::vector<XmlNode> elementsNamed(const std::string& name) const;
    XmlNode firstElement() const;                                  // invalid when there is none

private:
    friend class Xml;
    XmlNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct* node) : _doc(std::move(doc)), _node(node) {}
    std::shared_ptr<pugi::xml_document> _doc;
    pugi::xml_node_struct* _node = nullptr;
};

class Xml {
public:
    // The longest text parsed: the document takes up to some fifteen times its size.
    static constexpr std::size_t MAX_TEXT_BYTES = 4u << 20;

    // The document node of the text (its elements() are the top-level elements). Malformed text throws
    // rt::Exception naming the problem and its offset, as does text longer than MAX_TEXT_BYTES.
    static XmlNode parse(std::string_view text);
};

}  // namespace rt

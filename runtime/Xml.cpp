/*
 * Wraps pugixml behind read-only nodes. parse makes the document in a shared_ptr, and every node
 * handed out, including each child found by elements(), holds a copy of it. This keeps the
 * document alive while any node exists. A default node has no element, so its name is empty, its
 * attributes are absent and its child lists are empty.
 */
#include "runtime/Xml.h"

#include <pugixml.hpp>

#include "runtime/Exception.h"

namespace rt {

std::string XmlNode::name() const { return _node ? pugi::xml_node(_node).name() : ""; }

std::optional<std::string> XmlNode::attribute(const std::string& name) const {
    if (!_node) return std::nullopt;
    pugi::xml_attribute a = pugi::xml_node(_node).attribute(name.c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

// Only element children are kept; text, comments and other node kinds are skipped. Each child
// shares this node's document.
std::vector<XmlNode> XmlNode::elements() const {
    std::vector<XmlNode> out;
    if (!_node) return out;
    for (pugi::xml_node c : pugi::xml_node(_node).children())
        if (c.type() == pugi::node_element) out.push_back(XmlNode(_doc, c.internal_object()));
    return out;
}

// Every match is kept, in document order, so repeated names all come back.
std::vector<XmlNode> XmlNode::elementsNamed(const std::string& name) const {
    std::vector<XmlNode> out;
    for (const XmlNode& e : elements())
        if (e.name() == name) out.push_back(e);
    return out;
}

XmlNode XmlNode::firstElement() const {
    auto all = elements();
    return all.empty() ? XmlNode() : all.front();
}

XmlNode Xml::parse(std::string_view text) {
    // The limit is 4 << 20 = 4,194,304 bytes; text of exactly that size is still parsed.
    if (text.size() > MAX_TEXT_BYTES)
        throw Exception("XML text too long: " + std::to_string(text.size()) + " bytes (at most " +
                        std::to_string(MAX_TEXT_BYTES) + " are read)");
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result)
        throw Exception(std::string("Malformed XML: ") + result.description() + " at offset " +
                        std::to_string(result.offset));
    // This is the document node rather than the root element, so firstElement() on the result
    // gives the top-level element.
    pugi::xml_node root = *doc;
    return XmlNode(doc, root.internal_object());
}

}  // namespace rt
